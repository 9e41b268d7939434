// mkmedia: makes the setup program's install media from a build: a CD tree of plain files (folders OSTREL,
// HELP, HELPX, TUTORIAL) and the four disk folders DISK01 to DISK04 of SZDD files ("k5._" for "k5").
//
//   mkmedia --program K5 --data DIR [--files DIR] [--only cd|disks] OUT
//
// The program comes from --program; the message, standards and vocab files from --data (the build's data
// folder); every other file from --files when it holds one of that name. The deliverables this project does
// not make yet (the help files, the tutorial's record files, the start sound, the update page) are written
// as small stand-ins that say so, so that an install from the media is complete. OSTREFD.CHM and K4 go on
// the media only when --files holds them. OUT gets cd/ and disks/, or only the one --only names.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/file_rewrite.h"
#include "platform/devices/szdd_pack.h"

namespace fs = std::filesystem;

namespace {

struct MediaFile {
    const char* name;
    const char* cdFolder;
    int disk;
};

// In the order the disks and folders hold them; the first file of each disk is the one the setup looks for.
const MediaFile kFiles[] = {
    {"k5", "OSTREL", 1},
    {"OLSTD.VDF", "OSTREL", 1},
    {"OLVOCAB.DES", "OSTREL", 1},
    {"K5-START.WAV", "OSTREL", 1},
    {"K5_UPDAT.HTM", "OSTREL", 1},
    {"OLVOCAB.VDF", "OSTREL", 1},
    {"OLMSG.VDF", "OSTREL", 2},
    {"K4", "OSTREL", 2},
    {"OSTVAR.CHM", "HELP", 3},
    {"OSTREF.CHM", "HELP", 3},
    {"OSTMENU.CHM", "HELP", 3},
    {"OSTTUT.CHM", "HELP", 3},
    {"OSTREFD.CHM", "HELPX", 3},
    {"ADDRESSE.VDF", "TUTORIAL", 4},
    {"OSTREL.DES", "TUTORIAL", 4},
    {"OLVOCAB.VDF", "TUTORIAL", 4},
    {"BMP_BIN.VDF", "TUTORIAL", 4},
    {"TESTVDF.VDF", "TUTORIAL", 4},
    {"TESTBTR.BTR", "TUTORIAL", 4},
    {"TUTORIAL.BMP", "TUTORIAL", 4},
    {"OSTAPPL.HLP", "TUTORIAL", 4},
    {"OSTAPPL.CHM", "TUTORIAL", 4},
    {"SCREENS.VDF", "TUTORIAL", 4},
};

bool read_file(const fs::path& path, std::string* out) {
    return read_whole_file(path.string(), out) == 0;
}

bool write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A wave file of a tenth of a second of silence (8-bit mono, 8000 samples a second).
std::string silent_wave() {
    auto le = [](unsigned v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    const unsigned samples = 800;
    return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
           le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(samples, 4) + std::string(samples, '\x80');
}

std::string stand_in(const std::string& name) {
    if (name == "K5-START.WAV") return silent_wave();
    if (name == "OLVOCAB.DES" || name == "OSTREL.DES") return "";
    return "Stand-in for " + name + ": this file is not made by this build.\r\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string program, data, files, only, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--program" || arg == "--data" || arg == "--files" || arg == "--only") && i + 1 < argc) {
            (arg == "--program" ? program
             : arg == "--data"  ? data
             : arg == "--files" ? files
                                : only) = argv[++i];
        } else if (arg.rfind("--", 0) != 0 && out.empty()) {
            out = arg;
        } else {
            out.clear();
            break;
        }
    }
    if (program.empty() || data.empty() || out.empty() ||
        !(only.empty() || only == "cd" || only == "disks")) {
        std::fprintf(stderr, "usage: mkmedia --program K5 --data DIR [--files DIR] [--only cd|disks] OUT\n");
        return 2;
    }
    for (const MediaFile& f : kFiles) {
        const std::string name = f.name;
        std::string bytes;
        bool found = false;
        if (name == "k5")
            found = read_file(program, &bytes);
        else if (!files.empty() && fs::is_regular_file(fs::path(files) / name))
            found = read_file(fs::path(files) / name, &bytes);
        else if ((name == "OLMSG.VDF" || name == "OLSTD.VDF" || name == "OLVOCAB.VDF"))
            found = read_file(fs::path(data) / name, &bytes);
        if (!found) {
            if (name == "k5" || (name.rfind("OL", 0) == 0 && name != "OLVOCAB.DES")) {
                std::fprintf(stderr, "mkmedia: cannot read %s\n", name.c_str());
                return 1;
            }
            if (name == "OSTREFD.CHM" || name == "K4") continue;
            bytes = stand_in(name);
        }
        const fs::path cd = fs::path(out) / "cd" / f.cdFolder;
        char disk_folder[16];
        std::snprintf(disk_folder, sizeof disk_folder, "DISK%02d", f.disk);
        const fs::path disk = fs::path(out) / "disks" / disk_folder;
        const bool make_cd = only != "disks", make_disks = only != "cd";
        std::error_code ec;
        if (make_cd) fs::create_directories(cd, ec);
        if (make_disks) fs::create_directories(disk, ec);
        const char missing = name.rfind('.') == std::string::npos ? '\0' : name.back();
        if ((make_cd && !write_file(cd / name, bytes)) ||
            (make_disks && !write_file(disk / szdd_packed_name(name), szdd_pack(bytes, missing)))) {
            std::fprintf(stderr, "mkmedia: cannot write into %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
