// UTF-8 text in one of the engine's 8-bit code pages, for sonaro-say: one
// byte per character, '?' for a character the page lacks and for each byte
// of a broken UTF-8 sequence. Plain tables, so the command loads no text
// library at its start.
#pragma once

#include <string>
#include <string_view>

enum class PageOfVoice { Windows1252, Windows1250, Windows1251 };

std::string InPage(std::string_view utf8, PageOfVoice page);
