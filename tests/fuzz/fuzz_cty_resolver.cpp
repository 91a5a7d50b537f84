// Fuzz target: the country-file resolver. The input is a country file, then
// a line "#CALLS" and calls to resolve, one a line (without it, a few usual
// calls). Checked besides the sanitizers: a call resolves the same with other
// letter case and surrounding blanks; a call found has an entity key and a
// continent; the area text is empty or one digit.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/cty_resolver.h"

namespace {

Text Upper(Text t) {
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return t;
}

void Check(const CallResolver& resolver, const Text& call) {
    const CallResolver::Resolution r = resolver.Resolve(call);
    if (r.found && (r.entityKey.empty() || r.continent.empty()))
        fuzzsupport::Broken("a call found without an entity key or a continent");
    if (!r.areaText.empty() && (r.areaText.size() != 1 || r.areaText[0] < '0' || r.areaText[0] > '9'))
        fuzzsupport::Broken("an area text that is not one digit");
    const CallResolver::Resolution again = resolver.Resolve(" " + Upper(call) + " ");
    if (again.found != r.found || again.entityKey != r.entityKey || again.continent != r.continent ||
        again.areaText != r.areaText)
        fuzzsupport::Broken("letter case or blanks changed a resolution of " + call);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Text input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\n#CALLS\n");
    const Text cty = input.substr(0, split);
    CallResolver resolver;
    Text error;
    resolver.LoadFromText(cty, &error);
    if (split == Text::npos) {
        for (const char* call : {"DL1ABC", "W1AW/KH6", "KH6/W1AW", "JA1XYZ/7", "UA9ABC/3", "VK2ABC/P", "SM5AAA/MM", "4U1ITU"})
            Check(resolver, call);
        return 0;
    }
    size_t pos = split + 8;
    for (int n = 0; pos < input.size() && n < 64; ++n) {
        size_t end = input.find('\n', pos);
        if (end == Text::npos) end = input.size();
        Check(resolver, input.substr(pos, end - pos));
        pos = end + 1;
    }
    return 0;
}
