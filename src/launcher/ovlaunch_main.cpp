// The resolution launcher. Its dialog is not built yet; it says so honestly.
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: ovlaunch\n"
                    "Switches the primary display to a chosen resolution, starts ./orvane from the\n"
                    "working directory, waits for it and restores the display.\n");
        return 0;
    }
    std::fprintf(stderr, "ovlaunch: the launcher dialog is not available yet in this build; start ./orvane.\n");
    return 1;
}
