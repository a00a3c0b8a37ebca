// One pass over a save file in the usual layout, straight into profiles. Every object is kept
// as a few words (its kind and its members' values, or where its bytes lie in the input) until
// the pass ends; then the player map is walked from the root, as the general decoder walks
// its tree, with the same rules and the same bounds. Whatever this decoder is not sure of, it
// leaves: the general decoder then has the last word, and the messages stay its own.
#include "profiles/save_file_direct_decoder.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "nrbf/types.hpp"
#include "nrbf/utf8.hpp"
#include "profiles/save_file_classes.hpp"

namespace profiles {

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using saved::Kind;
namespace slot = saved;

// Asks for large pages under a big block about to be filled: a fresh process then takes one
// page fault per 2 MB of it instead of one per 4 KB, and those faults are most of what
// filling the block costs. Only a hint: where the system has none to give, nothing changes.
void PreferLargePages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes < (std::size_t{4} << 20)) return;
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (page == 0 || (page & (page - 1)) != 0) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

// Thrown inside the pass: the file is not one this decoder reads; the general one will.
struct Leave {};
[[noreturn]] void LeaveIt() { throw Leave{}; }

// What an object is, beyond the classes' kinds.
// None: no object of that id yet; Wanted: none yet, but something refers to it; Awaited: the
// same, and it is an array a record awaits.
enum class Shape : uint8_t { None, Wanted, Awaited, Object, String, Singles, Booleans, Names, Objects };

// A member's or an element's value: null, an Int32, or a reference by object id.
struct Val {
    enum Tag : uint8_t { Null, Int, Ref };
    Tag tag = Null;
    int32_t x = 0;
};

// An entry of the tables of object ids: 8 bytes an id.
struct Obj {
    Obj() = default;
    Obj(Shape s, Kind k, uint32_t a) : shape(s), kind(k), at(a) {}
    Shape shape = Shape::None;
    Kind kind = Kind::Other;  // Shape::Object
    uint16_t face = 0;        // String: 1 + its index in faces_ once it is a face name; 0: not yet
    uint32_t at = 0;          // Object: first slot in vals_ (a record: its index); String, Objects: span;
                              // Singles, Booleans, Names: see kInRecord; Awaited: the record
};
static_assert(sizeof(Obj) == 8);

// Where an object's bytes or elements are: in texts_ (strings, primitive arrays read before the
// record that holds them) or in elems_.
struct Span {
    uint32_t offset = 0;
    uint32_t count = 0;
};

// A primitive array no record awaited, kept in texts_.
struct Primitives {
    uint32_t offset = 0;
    uint32_t count = 0;
};
// In the entry of an array read straight into the record that awaited it (or, for face names
// set aside, taken by the first record that used them): the record's index, with this bit.
// Without it: the array's index in primitives_, or the names' in aside_.
constexpr uint32_t kInRecord = uint32_t{1} << 31;

struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
};

// What a record made as it was read waits for: its arrays, by id (0 for null).
struct Recorded {
    std::array<int32_t, 3> arrays{};  // timeSpent, correctAnswer and imgUsed
    uint32_t names_cost = 0;          // what a copy of the face names read into it costs
};

struct ClassDesc {
    int32_t metadata_id = 0;
    Kind kind = Kind::Other;
    std::vector<MemberType> members;
    std::vector<int8_t> slot_of;  // per member: its slot in the kind's members, or -1
};

// The input is read in pieces into one buffer (or, given whole, read where it is): texts and
// arrays are copied out as they are read, so the bytes read are never needed again.
class Pass {
public:
    explicit Pass(std::span<const uint8_t> bytes)
        : p_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          size_(bytes.size()),
          null_runs_left_((uint64_t{1} << 16) + uint64_t{bytes.size()} * 16),
          budget_(uint64_t{bytes.size()} * 32 + (uint64_t{64} << 20)) {}
    Pass(uint64_t size, const SaveFileDirectDecoder::Pull& pull)
        : pull_(&pull),
          size_(size),
          unread_(size),
          null_runs_left_((uint64_t{1} << 16) + size * 16),
          budget_(size * 32 + (uint64_t{64} << 20)) {}

    std::vector<SaveFileCodec::Profile> Run() {
        const std::size_t size = static_cast<std::size_t>(size_);
        texts_.reserve(size / 8);
        // A record of ten rounds takes about 200 bytes: room for the usual shapes up front
        // spares the copies of growing, and pages never reached are never touched.
        vals_.reserve(size / 16);
        elems_.reserve(size / 16);
        spans_.reserve(size / 32);
        records_.reserve(size / 160);
        made_.reserve(size / 160);
        PreferLargePages(made_.data(), made_.capacity() * sizeof(PlayerRecords));
        positive_.reserve(size / 24);
        PreferLargePages(positive_.data(), positive_.capacity() * sizeof(Obj));
        Header();
        for (;;) {
            const auto type = static_cast<RecordType>(U8());
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                Library();
            } else {
                ObjectRecord(type, 0);
            }
        }
        // Something refers to an object the file never holds.
        if (wanted_ != 0) LeaveIt();
        buffer_ = {};
        return Profiles();
    }

private:
    // --- reading the input ---
    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }
    // What is left of the input: in the buffer and still to read.
    uint64_t Left() const { return Remaining() + unread_; }
    void Need(uint64_t n) {
        if (Remaining() < n) Refill(n);
    }
    // Keeps what is left in the buffer and reads on, as far as the buffer holds; it grows only
    // for a text or an array longer than it.
    void Refill(uint64_t n) {
        if (!pull_ || n > Left()) LeaveIt();
        const std::size_t kept = Remaining();
        const std::size_t room = std::max(static_cast<std::size_t>(n), kChunk);
        if (buffer_.size() < room) {
            std::vector<uint8_t> bigger(room);
            if (kept != 0) std::memcpy(bigger.data(), p_, kept);
            buffer_.swap(bigger);
        } else if (kept != 0) {
            std::memmove(buffer_.data(), p_, kept);
        }
        uint8_t* const begin = buffer_.data();
        uint8_t* fill = begin + kept;
        uint8_t* const stop = begin + kept + static_cast<std::size_t>(std::min<uint64_t>(buffer_.size() - kept, unread_));
        while (fill < stop) {
            const std::size_t got = (*pull_)(fill, static_cast<std::size_t>(stop - fill));
            // Shorter than it was when it was opened: the file changed while it was read.
            if (got == 0 || got > static_cast<std::size_t>(stop - fill)) LeaveIt();
            fill += got;
            unread_ -= got;
        }
        p_ = begin;
        end_ = fill;
    }
    uint8_t U8() {
        Need(1);
        return *p_++;
    }
    static int32_t LoadI32(const uint8_t* at) {
        uint32_t v = 0;
        std::memcpy(&v, at, 4);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
        return static_cast<int32_t>(v);
    }
    int32_t I32() {
        Need(4);
        const int32_t v = LoadI32(p_);
        p_ += 4;
        return v;
    }
    int32_t Count() {
        const int32_t n = I32();
        if (n < 0) LeaveIt();
        return n;
    }
    // A LengthPrefixedString's bytes, as they stand in the input.
    std::string_view Raw() {
        // The usual text: shorter than 128 bytes, its length in one byte, all of it at hand.
        if (Remaining() != 0 && p_[0] < 0x80 && Remaining() > p_[0]) {
            const std::string_view s(reinterpret_cast<const char*>(p_ + 1), p_[0]);
            p_ += 1 + s.size();
            return s;
        }
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = U8();
            if (i == 4 && b > 0x07) LeaveIt();
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        Need(length);
        std::string_view s(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        return s;
    }
    // A copy of `bytes` in texts_; where it starts.
    uint32_t Keep(const void* bytes, std::size_t n) {
        const std::size_t at = texts_.size();
        if (at + n > std::numeric_limits<uint32_t>::max()) LeaveIt();
        texts_.append(static_cast<const char*>(bytes), n);
        return static_cast<uint32_t>(at);
    }

    void Header() {
        if (U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) LeaveIt();
        root_id_ = I32();
        I32();
        const int32_t major = I32();
        const int32_t minor = I32();
        if (major != 1 || minor != 0) LeaveIt();
    }

    void Library() {
        const int32_t id = I32();
        Raw();
        if (std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end()) LeaveIt();
        libraries_.push_back(id);
    }
    void KnownLibrary(int32_t id) const {
        if (std::find(libraries_.begin(), libraries_.end(), id) == libraries_.end()) LeaveIt();
    }

    // --- objects by id ---
    std::vector<Obj>& TableOf(int32_t id) { return id > 0 ? positive_ : negative_; }
    static std::size_t IndexOf(int32_t id) {
        return id > 0 ? static_cast<std::size_t>(id) - 1 : static_cast<std::size_t>(-int64_t{id}) - 1;
    }
    // The table entry of object `id`, the table grown to it where it is short.
    [[gnu::always_inline]] Obj& Entry(int32_t id) {
        if (id == 0) LeaveIt();
        const std::size_t index = IndexOf(id);
        // Ids are counted up from 1 in a usual file: a sparse one goes to the general decoder.
        if (index >= size_) LeaveIt();
        auto& table = TableOf(id);
        // Grown to the id and no further (the vector's capacity grows in steps of its own):
        // ids come in order, and entries never reached are pages never touched.
        if (table.size() == index) return table.emplace_back();
        if (table.size() < index) table.resize(index + 1);
        return table[index];
    }
    [[gnu::always_inline]] void Register(int32_t id, Obj obj) {
        Obj& entry = Entry(id);
        if (entry.shape == Shape::Wanted || entry.shape == Shape::Awaited) {
            --wanted_;
        } else if (entry.shape != Shape::None) {
            LeaveIt();
        }
        entry = obj;
    }
    const Obj* Find(int32_t id) const { return const_cast<Pass*>(this)->Find(id); }
    Obj* Find(int32_t id) {
        if (id == 0) return nullptr;
        auto& table = TableOf(id);
        const std::size_t index = IndexOf(id);
        if (index >= table.size()) return nullptr;
        Obj& o = table[index];
        return o.shape <= Shape::Awaited ? nullptr : &o;
    }
    // Marks an array not yet read, that record `record` refers to, as the one it awaits; an
    // array awaited already stays the first record's.
    void Await(int32_t id, std::size_t record) {
        if (id <= 0 || record > std::numeric_limits<uint32_t>::max()) return;
        const std::size_t index = IndexOf(id);
        if (index >= positive_.size() || positive_[index].shape != Shape::Wanted) return;
        positive_[index] = {Shape::Awaited, Kind::Other, static_cast<uint32_t>(record)};
    }
    // The record awaiting object `id`, when one does.
    std::optional<std::size_t> AwaitedBy(int32_t id) const {
        if (id <= 0) return std::nullopt;
        const std::size_t index = IndexOf(id);
        if (index >= positive_.size() || positive_[index].shape != Shape::Awaited) return std::nullopt;
        return positive_[index].at;
    }
    // A reference, and a note of it where its object is still to come.
    Val Reference(int32_t id) {
        Obj& o = Entry(id);
        if (o.shape == Shape::None) {
            o.shape = Shape::Wanted;
            ++wanted_;
        }
        return {Val::Ref, id};
    }

    // --- records ---
    int32_t String() {
        const int32_t id = I32();
        const std::string_view raw = Raw();
        spans_.push_back({Keep(raw.data(), raw.size()), static_cast<uint32_t>(raw.size())});
        Register(id, {Shape::String, Kind::Other, static_cast<uint32_t>(spans_.size() - 1)});
        return id;
    }

    // A record where a value stands. In an array, a null run may stand for up to `room` values.
    Val Value(int depth, std::size_t* run = nullptr, std::size_t room = 0) {
        for (;;) {
            const auto type = static_cast<RecordType>(U8());
            switch (type) {
                case RecordType::BinaryLibrary: Library(); continue;
                case RecordType::ObjectNull: return {};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!run) LeaveIt();
                    const int64_t n = type == RecordType::ObjectNullMultiple256 ? U8() : int64_t{I32()};
                    if (n < 1 || static_cast<uint64_t>(n) > room || static_cast<uint64_t>(n) > null_runs_left_) LeaveIt();
                    null_runs_left_ -= static_cast<uint64_t>(n);
                    *run = static_cast<std::size_t>(n);
                    return {};
                }
                case RecordType::MemberReference: return Reference(I32());
                case RecordType::BinaryObjectString: return {Val::Ref, String()};
                case RecordType::ClassWithId:
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::SystemClassWithMembersAndTypes: return {Val::Ref, ClassObject(type, depth + 1)};
                default: LeaveIt();
            }
        }
    }

    void ObjectRecord(RecordType type, int depth) {
        switch (type) {
            case RecordType::BinaryObjectString: String(); return;
            case RecordType::ClassWithId:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes: ClassObject(type, depth); return;
            case RecordType::ArraySinglePrimitive: PrimitiveArray(); return;
            case RecordType::ArraySingleString: {
                const int32_t id = I32();
                NameArray(id, Count(), depth);
                return;
            }
            case RecordType::BinaryArray: ClassArray(depth); return;
            default: LeaveIt();
        }
    }

    const ClassDesc& Metadata(int32_t metadata_id) const {
        for (const auto& c : classes_) {
            if (c.metadata_id == metadata_id) return c;
        }
        LeaveIt();
    }

    int32_t ClassObject(RecordType type, int depth) {
        // The usual layout nests no deeper than an entry inside the map's array of entries.
        if (depth > 3) LeaveIt();
        const int32_t id = I32();
        std::size_t desc_index = 0;
        if (type == RecordType::ClassWithId) {
            const ClassDesc& desc = Metadata(I32());
            desc_index = static_cast<std::size_t>(&desc - classes_.data());
        } else {
            desc_index = Describe(id, type == RecordType::SystemClassWithMembersAndTypes);
        }
        // A member may hold a nested object that describes a class of its own: classes_ may grow.
        const Kind kind = classes_[desc_index].kind;
        const std::size_t count = classes_[desc_index].members.size();
        std::array<Val, saved::kMaxMembers> record{};
        const std::size_t first = vals_.size();
        if (kind != Kind::Record) vals_.resize(first + saved::MembersOf(kind).size());
        Val* slots = kind == Kind::Record ? record.data() : nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            const MemberType m = classes_[desc_index].members[i];
            Val v;
            if (m.binary == BinaryType::Primitive) {
                if (m.primitive != PrimitiveType::Int32) LeaveIt();
                v = {Val::Int, I32()};
            } else if (Remaining() >= 5 && p_[0] == static_cast<uint8_t>(RecordType::MemberReference)) {
                // The usual member: a reference, read here rather than through Value.
                v = Reference(LoadI32(p_ + 1));
                p_ += 5;
            } else {
                v = Value(depth);
            }
            const int8_t s = classes_[desc_index].slot_of[i];
            if (s < 0) continue;
            if (slots) {
                slots[s] = v;
            } else {
                vals_[first + static_cast<std::size_t>(s)] = v;
            }
        }
        if (kind == Kind::Record) {
            Register(id, {Shape::Object, kind, MakeRecord(record)});
            return id;
        }
        Register(id, {Shape::Object, kind, static_cast<uint32_t>(first)});
        return id;
    }

    // A class record's metadata; its index in classes_.
    std::size_t Describe(int32_t id, bool system) {
        ClassDesc desc;
        desc.metadata_id = id;
        std::string name;
        nrbf::AppendValidUtf8(name, Raw());
        const int32_t count = Count();
        if (static_cast<uint64_t>(count) > Left()) LeaveIt();
        std::vector<std::string> names(static_cast<std::size_t>(count));
        for (auto& n : names) n = Raw();
        Need(static_cast<std::size_t>(count));
        desc.members.resize(static_cast<std::size_t>(count));
        for (auto& m : desc.members) {
            const uint8_t b = U8();
            if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) LeaveIt();
            m.binary = static_cast<BinaryType>(b);
        }
        for (auto& m : desc.members) {
            switch (m.binary) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    m.primitive = static_cast<PrimitiveType>(U8());
                    if (!nrbf::IsValuePrimitive(m.primitive)) LeaveIt();
                    break;
                case BinaryType::SystemClass: Raw(); break;
                case BinaryType::Class:
                    Raw();
                    KnownLibrary(I32());
                    break;
                default: break;
            }
        }
        if (!system) KnownLibrary(I32());
        const auto has = [&](std::string_view member) { return std::find(names.begin(), names.end(), member) != names.end(); };
        const auto kind = saved::KindOfClass(name, has);
        if (!kind) LeaveIt();
        desc.kind = *kind;
        const auto& wanted = saved::MembersOf(desc.kind);
        desc.slot_of.assign(names.size(), -1);
        for (std::size_t s = 0; s < wanted.size(); ++s) {
            // Not one of the kind's members, or one of them twice: the general decoder decides.
            const auto at = std::find(names.begin(), names.end(), wanted[s]);
            if (at == names.end() || std::find(at + 1, names.end(), wanted[s]) != names.end()) LeaveIt();
            desc.slot_of[static_cast<std::size_t>(at - names.begin())] = static_cast<int8_t>(s);
        }
        for (const auto& c : classes_) {
            if (c.metadata_id == id) LeaveIt();
        }
        classes_.push_back(std::move(desc));
        return classes_.size() - 1;
    }

    void PrimitiveArray() {
        const int32_t id = I32();
        const int32_t length = Count();
        const auto type = static_cast<PrimitiveType>(U8());
        uint64_t bytes = 0;
        Shape shape = Shape::Singles;
        if (type == PrimitiveType::Single) {
            bytes = uint64_t{static_cast<uint32_t>(length)} * 4;
        } else if (type == PrimitiveType::Boolean) {
            bytes = static_cast<uint32_t>(length);
            shape = Shape::Booleans;
        } else {
            LeaveIt();
        }
        Need(bytes);
        const auto n = static_cast<uint32_t>(length);
        uint32_t at = 0;
        const auto awaited = AwaitedBy(id);
        const std::size_t a = shape == Shape::Singles ? 0 : 1;
        if (awaited && records_[*awaited].arrays[a] == id) {
            // The record it belongs to is waiting for it: straight in.
            PlayerRecords& out = made_[*awaited];
            if (shape == Shape::Singles) {
                Singles(out.timeSpent.emplace(), n, p_);
            } else {
                Booleans(out.correctAnswer.emplace(), n, p_);
            }
            at = kInRecord | static_cast<uint32_t>(*awaited);
        } else {
            at = static_cast<uint32_t>(primitives_.size());
            primitives_.push_back({Keep(p_, static_cast<std::size_t>(bytes)), n});
        }
        p_ += bytes;
        Register(id, {shape, Kind::Other, at});
    }

    // A one-dimensional array of classes: the map's entries or a list's records.
    void ClassArray(int depth) {
        const int32_t id = I32();
        if (U8() != static_cast<uint8_t>(nrbf::BinaryArrayType::Single)) LeaveIt();
        if (I32() != 1) LeaveIt();
        const int32_t length = Count();
        const uint8_t element = U8();
        if (element == static_cast<uint8_t>(BinaryType::SystemClass)) {
            Raw();
        } else if (element == static_cast<uint8_t>(BinaryType::Class)) {
            Raw();
            KnownLibrary(I32());
        } else {
            LeaveIt();
        }
        Elements(id, length, Shape::Objects, depth);
    }

    // A record as soon as it is read: its texts are recorded before it in the usual layout,
    // its arrays after it, and the walk joins them.
    uint32_t MakeRecord(const std::array<Val, saved::kMaxMembers>& v) {
        if (records_.size() >= kInRecord) LeaveIt();
        Recorded r;
        PlayerRecords& out = made_.emplace_back();
        out.date = EarlierText(v[slot::kDate]);
        if (v[slot::kImgInit].tag != Val::Null) out.imgInit = SharedName(v[slot::kImgInit]);
        out.count_correct = Int(v[slot::kCountCorrect]);
        out.count_incorrect = Int(v[slot::kCountIncorrect]);
        for (std::size_t a = 0; a < 3; ++a) {
            const Val& array = v[slot::kTimeSpent + a];
            if (array.tag == Val::Int) LeaveIt();
            r.arrays[a] = array.tag == Val::Ref ? array.x : 0;
        }
        records_.push_back(r);
        for (const int32_t array : r.arrays) {
            if (array != 0 && Find(array) == nullptr) Await(array, records_.size() - 1);
        }
        return static_cast<uint32_t>(records_.size() - 1);
    }
    RecordText EarlierText(const Val& v) {
        if (v.tag == Val::Null) return std::nullopt;
        const uint32_t span = EarlierString(v);
        const std::string_view raw = Bytes(spans_[span]);
        return Ascii(raw) ? RecordText(raw) : RecordText(Repaired(span));
    }
    // The span of a string recorded before this point.
    uint32_t EarlierString(const Val& v) const {
        const Obj* o = v.tag == Val::Ref ? Find(v.x) : nullptr;
        if (!o || o->shape != Shape::String) LeaveIt();
        return o->at;
    }

    // The face names of a round list, made as it is read: its names stand in it or before it.
    void NameArray(int32_t id, int32_t length, int depth) {
        if (depth > 0) LeaveIt();
        const auto n = static_cast<std::size_t>(length);
        uint32_t at = 0;
        const auto awaited = AwaitedBy(id);
        if (awaited && records_[*awaited].arrays[2] == id) {
            at = kInRecord | static_cast<uint32_t>(*awaited);
            made_[*awaited].imgUsed.emplace();
        } else {
            if (aside_.size() >= kInRecord) LeaveIt();
            at = static_cast<uint32_t>(aside_.size());
            aside_.emplace_back();
        }
        // Where they go, found again for each name: a value may be an object that adds a record.
        const auto into_names = [&]() -> PlayerRecords::Names& {
            return at & kInRecord ? *made_[at & ~kInRecord].imgUsed : aside_[at];
        };
        PlayerRecords::Names* into = &into_names();
        into->reserve(static_cast<std::size_t>(std::min<uint64_t>(n, Left())));
        // What a copy of them costs.
        uint64_t cost = uint64_t{n} * 32 + 16;
        std::size_t read = 0;
        while (read < n) {
            // The usual name: a reference to a text met before, already a face name.
            if (Remaining() >= 5 && p_[0] == static_cast<uint8_t>(RecordType::MemberReference)) {
                const int32_t ref = LoadI32(p_ + 1);
                if (ref > 0 && static_cast<std::size_t>(ref) <= positive_.size()) {
                    const Obj& o = positive_[static_cast<std::size_t>(ref) - 1];
                    if (o.shape == Shape::String && o.face != 0) {
                        into->push_back(faces_[o.face - 1u]);
                        cost += face_costs_[o.face - 1u];
                        p_ += 5;
                        ++read;
                        continue;
                    }
                }
            }
            std::size_t run = 1;
            const Val v = Value(depth, &run, n - read);
            into = &into_names();
            if (v.tag == Val::Null) {
                into->resize(into->size() + run);
            } else {
                const FaceName& name = SharedName(v);
                into->push_back(name);
                cost += uint64_t{name->size()} + 16;
            }
            read += run;
        }
        if (at & kInRecord) {
            // Beyond four gigabytes the general decoder says what it makes of it.
            if (cost > std::numeric_limits<uint32_t>::max()) LeaveIt();
            records_[at & ~kInRecord].names_cost = static_cast<uint32_t>(cost);
        } else {
            aside_costs_.push_back(cost);
        }
        Register(id, {Shape::Names, Kind::Other, at});
    }
    // One FaceName for every use of a string of the file.
    const FaceName& SharedName(const Val& v) {
        Obj* o = v.tag == Val::Ref ? Find(v.x) : nullptr;
        if (!o || o->shape != Shape::String) LeaveIt();
        const uint32_t span = o->at;
        if (o->face != 0) return faces_[o->face - 1u];
        if (faces_.size() < std::numeric_limits<uint16_t>::max()) {
            const FaceName& made = faces_.emplace_back(Repaired(span));
            face_costs_.push_back(static_cast<uint32_t>(made->size()) + 16);
            o->face = static_cast<uint16_t>(faces_.size());
            return faces_.back();
        }
        FaceName& name = names_[span];
        if (!name) name = FaceName(Repaired(span));
        return name;
    }

    void Elements(int32_t id, int32_t length, Shape shape, int depth) {
        if (depth > 0) LeaveIt();
        // Each element takes a byte at least, but for null runs.
        const auto n = static_cast<std::size_t>(length);
        const std::size_t first = elems_.size();
        std::size_t read = 0;
        while (read < n) {
            std::size_t run = 1;
            const Val v = Value(depth, &run, n - read);
            if (v.tag == Val::Null) {
                elems_.resize(elems_.size() + run);
            } else {
                elems_.push_back(v);
            }
            read += run;
        }
        spans_.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(n)});
        Register(id, {shape, Kind::Other, static_cast<uint32_t>(spans_.size() - 1)});
    }

    // --- the walk from the root ---
    void Spend(uint64_t amount) {
        if (amount > budget_) LeaveIt();
        budget_ -= amount;
    }

    const Obj& Object(const Val& v, Kind kind) const {
        const Obj* o = v.tag == Val::Ref ? Find(v.x) : nullptr;
        if (!o || o->shape != Shape::Object || o->kind != kind) LeaveIt();
        return *o;
    }
    const Obj* Array(const Val& v, Shape shape) const {
        if (v.tag == Val::Null) return nullptr;
        const Obj* o = v.tag == Val::Ref ? Find(v.x) : nullptr;
        if (!o || o->shape != shape) LeaveIt();
        return o;
    }
    const Val& Slot(const Obj& o, std::size_t s) const { return vals_[o.at + s]; }
    static int32_t Int(const Val& v) {
        if (v.tag != Val::Int) LeaveIt();
        return v.x;
    }
    std::string_view Bytes(const Span& s) const { return {texts_.data() + s.offset, s.count}; }
    // Floats as the file holds them, little-endian.
    static void Singles(PlayerRecords::Times& values, uint32_t n, const uint8_t* from) {
        float* into = values.resize_for_overwrite(n);
        if constexpr (std::endian::native == std::endian::little) {
            if (n != 0) std::memcpy(into, from, std::size_t{n} * sizeof(float));
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                uint32_t bits = 0;
                for (uint32_t b = 0; b < 4; ++b) bits |= uint32_t{from[4 * i + b]} << (8 * b);
                into[i] = std::bit_cast<float>(bits);
            }
        }
    }
    // Booleans as the file holds them, a byte each; any byte but 0 is true.
    static void Booleans(PlayerRecords::Answers& values, uint32_t n, const uint8_t* from) {
        bool* into = values.resize_for_overwrite(n);
        for (uint32_t i = 0; i < n; ++i) into[i] = from[i] != 0;
    }

    static bool Ascii(std::string_view raw) {
        const char* c = raw.data();
        std::size_t n = raw.size();
        // Eight bytes at a time: none has its top bit set.
        for (; n >= 8; n -= 8, c += 8) {
            uint64_t word = 0;
            std::memcpy(&word, c, 8);
            if (word & 0x8080808080808080u) return false;
        }
        for (; n != 0; --n, ++c) {
            if (static_cast<unsigned char>(*c) >= 0x80) return false;
        }
        return true;
    }
    // A string as the file holds it, made valid UTF-8 as the general reader makes it.
    std::string Repaired(uint32_t span) const {
        const std::string_view raw = Bytes(spans_[span]);
        if (Ascii(raw)) return std::string(raw);
        std::string text;
        nrbf::AppendValidUtf8(text, raw);
        return text;
    }
    std::optional<std::string> Text(const Val& v) {
        if (v.tag == Val::Null) return std::nullopt;
        const Obj* o = v.tag == Val::Ref ? Find(v.x) : nullptr;
        if (!o || o->shape != Shape::String) LeaveIt();
        std::string text = Repaired(o->at);
        Spend(uint64_t{text.size()} + 16);
        return text;
    }
    std::vector<SaveFileCodec::Profile> Profiles() {
        // The records stay where they were made, all in one block that lives while any list
        // holds one of them: no allocation of their own, and none to free one by one.
        block_ = std::make_shared<std::vector<PlayerRecords>>(std::move(made_));
        joined_.assign(block_->size(), false);
        const Obj& root = Object({Val::Ref, root_id_}, Kind::Dictionary);
        const int32_t hash_size = Int(Slot(root, slot::kHashSize));
        // An empty map, and one whose entries .NET would not read, are the general decoder's.
        if (hash_size <= 0) LeaveIt();
        const Obj* pairs = Array(Slot(root, slot::kKeyValuePairs), Shape::Objects);
        if (!pairs) LeaveIt();
        const Span entries = spans_[pairs->at];
        std::vector<SaveFileCodec::Profile> profiles;
        profiles.reserve(entries.count);
        std::unordered_set<int32_t> ids;
        for (uint32_t i = 0; i < entries.count; ++i) {
            const Obj& pair = Object(elems_[entries.offset + i], Kind::Pair);
            const int32_t id = Int(Slot(pair, slot::kKey));
            if (!ids.insert(id).second) LeaveIt();
            const Obj& player = Object(Slot(pair, slot::kValue), Kind::Player);
            profiles.push_back({id, Profile(player)});
        }
        return profiles;
    }

    SavedProfile Profile(const Obj& player) {
        SavedProfile p;
        p.name = Text(Slot(player, slot::kName));
        p.avatarName = Text(Slot(player, slot::kAvatarName));
        const Val& list_value = Slot(player, slot::kListRecords);
        if (list_value.tag == Val::Null) return p;
        const Obj& list = Object(list_value, Kind::List);
        const int32_t size = Int(Slot(list, slot::kSize));
        const Obj* items = Array(Slot(list, slot::kItems), Shape::Objects);
        auto& records = p.list_records.emplace();
        if (!items) {
            if (size != 0) LeaveIt();
            return p;
        }
        const Span elements = spans_[items->at];
        if (size < 0 || static_cast<uint32_t>(size) > elements.count) LeaveIt();
        // Records past the list's size are left out by .NET: the general decoder says so.
        for (uint32_t i = static_cast<uint32_t>(size); i < elements.count; ++i) {
            if (elems_[elements.offset + i].tag != Val::Null) LeaveIt();
        }
        records.reserve(static_cast<std::size_t>(size));
        for (int32_t i = 0; i < size; ++i) {
            records.Append(Record(Object(elems_[elements.offset + static_cast<uint32_t>(i)], Kind::Record)));
        }
        return p;
    }

    // A record where a list holds it, its arrays joined on its first use; every use costs what
    // a copy of it would.
    std::shared_ptr<PlayerRecords> Record(const Obj& o) {
        const Recorded& r = records_[o.at];
        const PlayerRecords& made = (*block_)[o.at];
        // What its texts cost a copy.
        uint64_t cost = 64;
        if (made.date) cost += uint64_t{(*made.date).size()} + 16;
        if (made.imgInit) cost += uint64_t{made.imgInit->size()} + 16;
        const Obj* spent = Array({r.arrays[0] ? Val::Ref : Val::Null, r.arrays[0]}, Shape::Singles);
        const Obj* answers = Array({r.arrays[1] ? Val::Ref : Val::Null, r.arrays[1]}, Shape::Booleans);
        const Obj* used = Array({r.arrays[2] ? Val::Ref : Val::Null, r.arrays[2]}, Shape::Names);
        const auto holder = [&](const Obj* array) -> const PlayerRecords& { return (*block_)[array->at & ~kInRecord]; };
        if (spent) {
            const std::size_t n = spent->at & kInRecord ? holder(spent).timeSpent->size() : primitives_[spent->at].count;
            cost += uint64_t{n} * sizeof(float) + 16;
        }
        if (answers) {
            const std::size_t n = answers->at & kInRecord ? holder(answers).correctAnswer->size()
                                                          : primitives_[answers->at].count;
            cost += uint64_t{n} + 16;
        }
        if (used) cost += used->at & kInRecord ? records_[used->at & ~kInRecord].names_cost : aside_costs_[used->at];
        Spend(cost);
        std::shared_ptr<PlayerRecords> record(block_, &(*block_)[o.at]);
        if (joined_[o.at]) return record;
        joined_[o.at] = true;
        PlayerRecords& out = *record;
        // An array read into the record that awaited it is there already; any other record
        // using it gets a copy.
        if (spent) {
            if ((spent->at & kInRecord) == 0) {
                const Primitives& s = primitives_[spent->at];
                Singles(out.timeSpent.emplace(), s.count, reinterpret_cast<const uint8_t*>(texts_.data()) + s.offset);
            } else if ((spent->at & ~kInRecord) != o.at) {
                out.timeSpent = holder(spent).timeSpent;
            }
        }
        if (answers) {
            if ((answers->at & kInRecord) == 0) {
                const Primitives& s = primitives_[answers->at];
                Booleans(out.correctAnswer.emplace(), s.count, reinterpret_cast<const uint8_t*>(texts_.data()) + s.offset);
            } else if ((answers->at & ~kInRecord) != o.at) {
                out.correctAnswer = holder(answers).correctAnswer;
            }
        }
        if (used) {
            // The record the names were read into holds them already; the first record to use
            // names set aside takes them; any other gets a copy.
            Obj& names = *Find(r.arrays[2]);
            if (names.at & kInRecord) {
                if ((names.at & ~kInRecord) != o.at) out.imgUsed = holder(&names).imgUsed;
            } else {
                out.imgUsed = std::move(aside_[names.at]);
                aside_[names.at] = {};
                if (aside_costs_[names.at] > std::numeric_limits<uint32_t>::max()) LeaveIt();
                records_[o.at].names_cost = static_cast<uint32_t>(aside_costs_[names.at]);
                names.at = kInRecord | o.at;
            }
        }
        return record;
    }

    static constexpr std::size_t kChunk = std::size_t{512} << 10;
    const SaveFileDirectDecoder::Pull* pull_ = nullptr;  // null: the input was given whole
    std::vector<uint8_t> buffer_;                        // the piece being read
    const uint8_t* p_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint64_t size_;
    uint64_t unread_ = 0;  // bytes of the input not yet in the buffer
    std::string texts_;    // the bytes of strings, and of primitive arrays no record awaited
    uint64_t null_runs_left_;
    uint64_t budget_;
    int32_t root_id_ = 0;
    std::vector<int32_t> libraries_;
    std::vector<ClassDesc> classes_;
    std::vector<Obj> positive_;  // by object id - 1
    std::vector<Obj> negative_;  // by -id - 1, for objects recorded inline
    std::vector<Val> vals_;      // the members of class objects, by slot
    std::vector<Val> elems_;     // the elements of arrays of strings and of classes
    std::vector<Span> spans_;
    uint64_t wanted_ = 0;                           // objects referred to, not yet read
    std::vector<FaceName> faces_;                   // the strings used as face names, the first 65,535
    std::vector<uint32_t> face_costs_;              // by faces_ index: what a copy of the name costs
    std::unordered_map<uint32_t, FaceName> names_;  // by span of the string, any others
    std::vector<Recorded> records_;
    std::vector<bool> joined_;                           // by records_ index: its arrays are in it
    std::vector<PlayerRecords> made_;                    // by records_ index, until the walk
    std::shared_ptr<std::vector<PlayerRecords>> block_;  // made_, from the walk on
    std::vector<Primitives> primitives_;
    std::vector<PlayerRecords::Names> aside_;  // face names no record awaited when read
    std::vector<uint64_t> aside_costs_;        // by aside_ index: what a copy of them costs
};

}  // namespace

std::optional<std::vector<SaveFileCodec::Profile>> SaveFileDirectDecoder::Decode(std::span<const uint8_t> bytes) {
    // The general reader's own bounds: beyond them it says why.
    if (bytes.size() > (std::size_t{1} << 30)) return std::nullopt;
    try {
        return Pass(bytes).Run();
    } catch (const Leave&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return std::nullopt;
}

std::optional<std::vector<SaveFileCodec::Profile>> SaveFileDirectDecoder::Decode(uint64_t size, const Pull& pull) {
    if (size > (uint64_t{1} << 30)) return std::nullopt;
    try {
        return Pass(size, pull).Run();
    } catch (const Leave&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return std::nullopt;
}

}  // namespace profiles
