// The Russian voice Nsh as the install script installs it, for the tests
// that speak Russian text through it: the text's code-page sequence, the
// recoding of UTF-8 test texts, and a fixture with Nsh installed in a
// scratch folder. Used by RussianTextVoiceTest.cpp and
// RussianOfficeTextTest.cpp.
#pragma once

#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RealVoiceSession.h"

namespace russian_text {

using namespace synthetic_voice;

// The in-text sequence that tells the engine the text's code page.
inline const std::string kCp1251 = "\\alpha{cp1251}";

inline std::string Recode(const std::string& utf8, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return std::string();
    out.resize(out.size() - ol);
    return out;
}

// Nsh installed by the install script into `dir`; its folder.
inline fs::path Install(const fs::path& dir) {
    const std::string cmd = "SONARO_CONFIG_DIR='" + dir.string() + "' XDG_CONFIG_HOME='" +
                            (dir / "xdg").string() + "' bash '" INSTALL_SCRIPT "' '" BUILD_DIR
                            "' >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return dir / "voices" / "Nsh";
}

class RussianText : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rutext_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        voice_ = Install(dir_);
        ASSERT_TRUE(fs::exists(voice_ / "russian" / "d.dat")) << "Nsh has no Russian data";
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    fs::path dir_, voice_;
};

} // namespace russian_text
