// Canonical text of a document's object graph, for comparing graphs in tests.
#include "describe.hpp"

#include <cstring>
#include <unordered_map>

namespace nrbf::testing {

namespace {

// Turns the graph into text by a depth-first walk in which Node and Value call each other and
// append to one string. Nodes are numbered in the order they are reached, and their indices in the
// document stay out of the text, so storage order does not affect the result. An instance serves
// for one Run, since seen_ and out_ are not cleared.
class Describer {
public:
    explicit Describer(const Document& doc) : doc_(doc) {}

    std::string Run() {
        // A root index outside the node range, as in an empty document, would make NodeAt read
        // past the nodes.
        if (doc_.Root() >= doc_.NodeCount()) return "<no root>";
        Node(doc_.Root());
        return out_;
    }

private:
    void Value(const nrbf::Value& v) {
        switch (v.kind) {
            case nrbf::Value::Kind::Null: out_ += "null"; return;
            case nrbf::Value::Kind::Primitive:
                out_ += std::string(Name(v.type)) + ":";
                if (v.type == PrimitiveType::Decimal) {
                    out_ += doc_.DecimalText(v);
                } else {
                    // Bits print as an unsigned number, so Int32 -5 shows as 4294967291 and Single
                    // 1.5 as 1069547520. Comparing the patterns avoids any rounding of floats.
                    out_ += std::to_string(v.bits);
                }
                return;
            case nrbf::Value::Kind::Object: Node(v.node); return;
        }
    }

    void Node(std::uint32_t index) {
        // The size is taken before the insertion, so the first node gets 0. Registering the node
        // before its children are walked is what ends a cycle: the way back finds the entry and
        // prints its number.
        const auto [it, first] = seen_.emplace(index, seen_.size());
        if (!first) {
            out_ += "#" + std::to_string(it->second);
            return;
        }
        const nrbf::Node& node = doc_.NodeAt(index);
        switch (node.kind) {
            case NodeKind::String: out_ += "\"" + std::string(doc_.Text(node)) + "\""; return;
            case NodeKind::PrimitiveArray: {
                out_ += std::string(Name(node.primitive)) + "[";
                const auto raw = doc_.Raw(node);
                const std::size_t size = FixedSize(node.primitive);
                for (std::size_t i = 0; i < node.count; ++i) {
                    std::uint64_t bits = 0;
                    // Elements are put together from their low byte up, so the text does not
                    // depend on the host's byte order. For a Single, 00 00 C0 3F gives 0x3FC00000.
                    for (std::size_t b = 0; b < size; ++b) bits |= std::uint64_t{raw[i * size + b]} << (8 * b);
                    out_ += (i ? "," : "") + std::to_string(bits);
                }
                out_ += "]";
                return;
            }
            case NodeKind::Array: {
                const ArrayInfo& info = doc_.Array(node);
                // The form is part of the text, so arrays with equal elements but different forms
                // do not compare as equal.
                switch (info.form) {
                    case ArrayInfo::Form::SingleObject: out_ += "Object"; break;
                    case ArrayInfo::Form::SingleString: out_ += "String"; break;
                    case ArrayInfo::Form::SinglePrimitive: out_ += std::string(Name(info.element.primitive)); break;
                    case ArrayInfo::Form::Binary:
                        out_ += "Binary<" + std::to_string(static_cast<int>(info.shape)) + ",";
                        // Each length is followed by "x" and each lower bound is preceded by "@":
                        // lengths 2 and 3 print as "2x3x".
                        for (const auto l : info.lengths) out_ += std::to_string(l) + "x";
                        for (const auto l : info.lower_bounds) out_ += "@" + std::to_string(l);
                        out_ += "," + std::to_string(static_cast<int>(info.element.binary)) + ":" +
                                std::string(Name(info.element.primitive)) + info.element.class_name + ">";
                        break;
                }
                out_ += "[";
                bool comma = false;
                for (const auto& v : doc_.Values(node)) {
                    if (comma) out_ += ",";
                    comma = true;
                    Value(v);
                }
                out_ += "]";
                return;
            }
            case NodeKind::Object: {
                const ClassInfo& info = doc_.Class(node);
                out_ += info.name;
                if (info.library >= 0) out_ += "@" + doc_.Library(info.library);
                out_ += "{";
                const auto values = doc_.Values(node);
                for (std::size_t i = 0; i < values.size(); ++i) {
                    if (i) out_ += ",";
                    // Names and values run in parallel, so the class needs a name for each value
                    // the object holds.
                    out_ += info.member_names[i] + "=";
                    Value(values[i]);
                }
                out_ += "}";
                return;
            }
        }
    }

    // Held by reference, so the document must outlive the describer. Describe meets this by using
    // a temporary within one expression.
    const Document& doc_;
    std::unordered_map<std::uint32_t, std::size_t> seen_;
    std::string out_;
};

}  // namespace

std::string Describe(const Document& doc) { return Describer(doc).Run(); }

}  // namespace nrbf::testing
