// Writes the shipped characters as character files: agent-chargen OUTDIR NAME...
#include "CharacterDesigns.h"
#include "CharacterFile.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    using platform::agent::CharacterDesigns;
    using platform::agent::CharacterFile;
    // Besides the output folder, at least one name is needed. Exit code 2 marks a usage error; 1
    // marks an unknown name or a failed write.
    if (argc < 3) {
        std::fprintf(stderr, "usage: agent-chargen OUTDIR NAME...\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        // Creates missing parent folders as well; a folder that already exists is not an error.
        std::filesystem::create_directories(dir);
        for (int i = 2; i < argc; ++i) {
            // Make throws for an unknown name. The catch below turns that into exit code 1, and
            // files written for earlier names stay in place.
            const auto bytes = CharacterFile::Write(CharacterDesigns::Make(argv[i]));
            const auto path = dir / (std::string(argv[i]) + ".acs");
            // trunc replaces an earlier file of the same name.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // Checked after the write, so a failed open also ends up here.
            if (!out) {
                std::fprintf(stderr, "agent-chargen: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "agent-chargen: %s\n", e.what());
        return 1;
    }
    return 0;
}
