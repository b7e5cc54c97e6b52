// UTF-8 text in one of the engine's 8-bit code pages, for sonaro-say: one
// byte per character the page has; the others transliterated or left out
// as word breaks by the client side's fold (sonaro::charset), which says
// what it changed. Plain tables, so the command loads no text library at
// its start.
#pragma once

#include <string>
#include <string_view>

#include "TextFold.h"

enum class PageOfVoice { Windows1252, Windows1250, Windows1251 };

std::string InPage(std::string_view utf8, PageOfVoice page,
                   sonaro::charset::FoldReport* report = nullptr);
