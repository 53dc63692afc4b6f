// langc: compiles the translators' text sources into the binary language pack.
// Usage: langc -o OUTPUT MASTER.txt [TRANSLATION.txt...]
// The language order of the pack is the order of the sources.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "lang_source.h"

namespace {

int Usage() {
    std::cerr << "usage: langc -o OUTPUT MASTER.txt [TRANSLATION.txt...]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            inputs.push_back(arg);
        }
    }
    if (output.empty() || inputs.empty()) return Usage();

    std::vector<langc::Source> sources;
    for (const std::string& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << path << ":0: -: cannot read the file\n";
            return 1;
        }
        sources.push_back({path, std::string(std::istreambuf_iterator<char>(in), {})});
    }

    langc::CompileResult result = langc::Compile(sources);
    for (const std::string& error : result.errors) std::cerr << error << '\n';
    if (!result.errors.empty()) {
        std::cerr << "langc: " << result.errors.size() << " error(s), " << output
                  << " not written\n";
        return 1;
    }

    // Written beside the target and renamed, so a failed write never leaves
    // a truncated pack that looks up to date.
    std::string temp = output + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.pack.data()),
                  static_cast<std::streamsize>(result.pack.size()));
        if (!out.flush()) {
            std::cerr << "langc: cannot write " << temp << '\n';
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, output, ec);
    if (ec) {
        std::cerr << "langc: cannot rename " << temp << " to " << output << ": " << ec.message()
                  << '\n';
        return 1;
    }
    return 0;
}
