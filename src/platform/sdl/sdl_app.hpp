// The application service: the data folder, and web addresses and data files handed to the system.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/services.hpp"

namespace platform {

class SdlApp final : public engine::ApplicationService {
public:
    SdlApp(std::filesystem::path data, bool headless) : data_(std::move(data)), headless_(headless) {}
    std::filesystem::path DataFolder() const override { return data_; }
    void OpenURL(std::string_view url) override;
    void OpenDataFile(std::string_view fileName) override;
    // Whether the system has a program to show a data file; per platform (sdl_app_*.cpp).
    bool CanOpenDataFile() const override;
    void Quit() override;

private:
    std::filesystem::path data_;
    bool headless_;
};

}  // namespace platform
