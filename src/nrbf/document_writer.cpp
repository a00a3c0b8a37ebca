// Breadth-first serialization of a Document through the record Writer.
#include "nrbf/document_writer.hpp"

#include <deque>

#include "nrbf/writer.hpp"

namespace nrbf {

namespace {

constexpr std::size_t kMaxInlineDepth = 64;

struct WriteFailure {
    std::string message;
};

class Walk {
public:
    explicit Walk(const Document& doc)
        : doc_(doc), ids_(doc.NodeCount(), 0), library_ids_(doc.LibraryCount(), 0), class_metadata_(doc.ClassCount(), 0) {}

    std::vector<std::uint8_t> Run() {
        const std::uint32_t root = doc_.Root();
        if (root >= doc_.NodeCount()) throw WriteFailure{"the document has no root"};
        ids_[root] = next_++;
        w_.Header(ids_[root]);
        queue_.push_back(root);
        while (!queue_.empty()) {
            const std::uint32_t node = queue_.front();
            queue_.pop_front();
            WriteNode(node, 0);
        }
        w_.MessageEnd();
        return w_.Take();
    }

private:
    void NeedLibrary(std::int32_t index) {
        if (index < 0) return;
        if (static_cast<std::size_t>(index) >= library_ids_.size()) {
            throw WriteFailure{"library index " + std::to_string(index) + " is not in the document"};
        }
        auto& id = library_ids_[static_cast<std::size_t>(index)];
        if (id != 0) return;
        id = next_++;
        w_.Library(id, doc_.Library(index));
    }
    void NeedLibraries(const TypeInfo& type) {
        if (type.binary == BinaryType::Class) NeedLibrary(type.library);
    }

    void WriteNode(std::uint32_t index, std::size_t depth) {
        const Node& node = doc_.NodeAt(index);
        const std::int32_t id = ids_[index];
        switch (node.kind) {
            case NodeKind::String: w_.String(id, doc_.Text(node)); return;
            case NodeKind::PrimitiveArray:
                w_.PrimitiveArray(id, node.primitive, doc_.Raw(node), static_cast<std::int32_t>(node.count));
                return;
            case NodeKind::Object: WriteObject(index, node, depth); return;
            case NodeKind::Array: WriteArray(node, id, depth); return;
        }
    }

    void WriteObject(std::uint32_t index, const Node& node, std::size_t depth) {
        const ClassInfo& info = doc_.Class(node);
        if (info.has_types && info.member_types.size() != info.member_names.size()) {
            throw WriteFailure{"class " + info.name + " has " + std::to_string(info.member_names.size()) + " members but " +
                               std::to_string(info.member_types.size()) + " member types"};
        }
        const auto values = doc_.Values(node);
        if (values.size() != info.member_names.size()) {
            throw WriteFailure{"an object of class " + info.name + " has " + std::to_string(values.size()) + " values for " +
                               std::to_string(info.member_names.size()) + " members"};
        }
        auto& metadata = class_metadata_[node.info];
        if (metadata != 0) {
            w_.ClassWithId(ids_[index], metadata);
        } else {
            NeedLibrary(info.library);
            for (const auto& t : info.member_types) NeedLibraries(t);
            w_.Class(ids_[index], info, library_ids_);
            metadata = ids_[index];
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            const TypeInfo* type = info.has_types ? &info.member_types[i] : nullptr;
            if (type && type->binary == BinaryType::Primitive) {
                WriteRaw(values[i], type->primitive, info.name + "." + info.member_names[i]);
            } else {
                WriteRecordValue(values[i], depth);
            }
        }
    }

    void WriteArray(const Node& node, std::int32_t id, std::size_t depth) {
        const ArrayInfo& info = doc_.Array(node);
        const auto values = doc_.Values(node);
        const auto count = static_cast<std::int32_t>(values.size());
        switch (info.form) {
            case ArrayInfo::Form::SingleObject: w_.ObjectArray(id, count); break;
            case ArrayInfo::Form::SingleString: w_.StringArray(id, count); break;
            case ArrayInfo::Form::SinglePrimitive:
                w_.PrimitiveArrayHeader(id, info.element.primitive, count);
                for (const auto& v : values) WriteRaw(v, info.element.primitive, "an array element");
                return;
            case ArrayInfo::Form::Binary: {
                std::uint64_t total = 1;
                for (const auto length : info.lengths) total *= static_cast<std::uint64_t>(length < 0 ? 0 : length);
                if (info.lengths.empty() || total != values.size()) {
                    throw WriteFailure{"a BinaryArray's lengths do not match its " + std::to_string(values.size()) +
                                       " elements"};
                }
                NeedLibraries(info.element);
                w_.BinaryArray(id, info, library_ids_);
                if (info.element.binary == BinaryType::Primitive) {
                    for (const auto& v : values) WriteRaw(v, info.element.primitive, "an array element");
                    return;
                }
                break;
            }
        }
        for (std::size_t i = 0; i < values.size();) {
            if (values[i].IsNull()) {
                std::size_t run = i;
                while (run < values.size() && values[run].IsNull()) ++run;
                w_.Nulls(static_cast<std::int32_t>(run - i));
                i = run;
                continue;
            }
            WriteRecordValue(values[i], depth);
            ++i;
        }
    }

    void WriteRaw(const Value& v, PrimitiveType type, const std::string& where) {
        if (v.kind != Value::Kind::Primitive || v.type != type) {
            throw WriteFailure{where + " is declared " + std::string(Name(type)) + " but holds another value"};
        }
        if (type == PrimitiveType::Decimal) {
            w_.Decimal(doc_.DecimalText(v));
        } else {
            w_.Primitive(type, v.bits);
        }
    }

    void WriteRecordValue(const Value& v, std::size_t depth) {
        switch (v.kind) {
            case Value::Kind::Null: w_.Null(); return;
            case Value::Kind::Primitive:
                if (v.type == PrimitiveType::Decimal) {
                    w_.DecimalTyped(doc_.DecimalText(v));
                } else if (IsValuePrimitive(v.type)) {
                    w_.PrimitiveTyped(v.type, v.bits);
                } else {
                    throw WriteFailure{"a primitive value of invalid type " + std::to_string(static_cast<int>(v.type))};
                }
                return;
            case Value::Kind::Object: break;
        }
        if (v.node >= doc_.NodeCount())
            throw WriteFailure{"a value points at node " + std::to_string(v.node) + ", which is not in the document"};
        const Node& target = doc_.NodeAt(v.node);
        auto& id = ids_[v.node];
        if (id == 0) {
            const bool inline_value = target.kind == NodeKind::String ||
                                      (target.kind == NodeKind::Object && target.value_type && depth < kMaxInlineDepth);
            const std::int32_t n = next_++;
            if (inline_value) {
                id = target.kind == NodeKind::Object ? -n : n;
                WriteNode(v.node, depth + 1);
                return;
            }
            id = n;
            queue_.push_back(v.node);
        }
        w_.Reference(id);
    }

    const Document& doc_;
    Writer w_;
    std::vector<std::int32_t> ids_;
    std::vector<std::int32_t> library_ids_;
    std::vector<std::int32_t> class_metadata_;
    std::deque<std::uint32_t> queue_;
    std::int32_t next_ = 1;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> DocumentWriter::Write(const Document& doc, std::string* error) {
    try {
        return Walk(doc).Run();
    } catch (const WriteFailure& f) {
        if (error) *error = f.message;
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
    }
    return std::nullopt;
}

}  // namespace nrbf
