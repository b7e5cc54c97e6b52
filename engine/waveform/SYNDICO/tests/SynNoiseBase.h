// Test fixture writer of a compressed sound base whose every region is of
// category 7 with one power code of no bits: every frame decodes as noise
// at a fixed level. Its category table has 64 entries. Used by the tests of
// the synthesis dictionary and of the tds task.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// Writes the base's descriptor `descriptor` and its nine files into `dir`.
inline void WriteNoiseBase(const std::filesystem::path& dir, const std::string& descriptor) {
    auto write = [&dir](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    };
    write(descriptor, "m nf r hm hr v e no s 16 16000 16000 32 0 0 0 0 16 16\n");
    std::string mlt = "8\n";
    for (int i = 0; i < 8; ++i)
        mlt += "1 1.0\n";
    write("m", mlt);
    write("v", "8 0 0 0 0 0 0 0 0\n");
    write("e", "8 1 16 1 16 1 16 1 16 1 16 1 16 1 16 1 16\n");
    write("r", "2 40 46 43\n");
    write("hm", "8\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n");
    std::string hr = "16\n";
    for (int r = 0; r < 16; ++r)
        hr += r == 0 ? "2 1 1 0 1 1 1\n" : "2 1 1 0 1 0 0\n";
    write("hr", hr);
    write("no", "8 0 0 0 0 0 0 0 0.25\n");
    write("nf", "0\n");
    std::string seq = "8 8 0 0 0\n";
    for (int i = 0; i < 64; ++i)
        seq += "119 ";
    write("s", seq + "\n");
}
