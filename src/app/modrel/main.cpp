// The model editor's program. Its windows are not built yet; it says so honestly.
#include <QByteArray>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: modrel [FILE.mdr]\n"
                    "Modrel, the Orvane Systems model editor: vertices, surfaces, groups, materials,\n"
                    "texture mapping and motions of the model files the game draws.\n");
        return 0;
    }
    std::fprintf(stderr, "modrel: the model editor's windows are not available yet in this build.\n"
                         "Use 'ovtool model dump FILE' to inspect model files meanwhile.\n");
    return 1;
}
