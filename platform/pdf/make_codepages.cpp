// Writes the code-page files of the PDF text output from the system's iconv
// tables: one line "0xUUUU<TAB>0xCC" for every byte that the code page
// defines. Run by the build; argument: the output folder.
#include "platform/pdf/CodePages.h"

#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

/// The UTF-16 code unit that byte b stands for in the code page, 0 when
/// iconv has none (or more than one unit).
unsigned unicodeOf(iconv_t cd, unsigned char b)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {char(b)};
    char out[8] = {};
    char* pin = in;
    char* pout = out;
    size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(cd, &pin, &inLeft, &pout, &outLeft) == size_t(-1) || inLeft != 0)
        return 0;
    // Code pages with combining characters keep the last one back.
    iconv(cd, nullptr, nullptr, &pout, &outLeft);
    if (sizeof out - outLeft != 2)
        return 0;
    return unsigned((unsigned char)out[0]) << 8 | unsigned((unsigned char)out[1]);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_codepages <folder>\n");
        return 2;
    }
    for (const auto& page : zarp::pdf::kCodePageFiles) {
        iconv_t cd = iconv_open("UTF-16BE", page.iconvName);
        if (cd == iconv_t(-1)) {
            std::fprintf(stderr, "make_codepages: iconv has no %s\n", page.iconvName);
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/" + page.file;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            std::fprintf(stderr, "make_codepages: cannot write %s\n", path.c_str());
            return 1;
        }
        std::fprintf(f, "%% %s: code page %s (from iconv)\r\n%% Unicode\tbyte\r\n", page.file, page.iconvName);
        for (unsigned b = 1; b <= 255; ++b)
            if (const unsigned u = unicodeOf(cd, (unsigned char)b))
                std::fprintf(f, "0x%04X\t0x%02X\r\n", u, b);
        iconv_close(cd);
        if (std::fclose(f) != 0)
            return 1;
    }
    return 0;
}
