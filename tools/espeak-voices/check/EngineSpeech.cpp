// The engine and sonaro-run with a built voice (see EngineSpeech.h).
#include "EngineSpeech.h"

#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>

#include "AudioSink.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

namespace voicecheck {

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

// Drives two programs with a built voice and turns what they give back into plain data. SpeakTexts
// writes a settings file naming the voice's files, then SpeakOne starts an engine for each text,
// speaks through an AudioSink into a WAV, and reads back the samples and phoneme positions.
// ChainPhones writes a channel description instead, runs sonaro-run through the shell and parses
// its item lines into phone codes. On the engine path the first failure is kept in Spoken::error
// and skips the later speaking steps; on the other a failed run gives an empty list.
constexpr int kWait = 60000;
constexpr int kRate = 16000;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

Spoken SpeakOne(const std::string& enginePath, const fs::path& dir, const std::string& text,
                const fs::path& wavPath, const std::string& alphabet) {
    Spoken s;
    platform::ipc::client::StartOptions o;
    o.engine_path = enginePath;
    // The engine finds the voice only through this directory, so SpeakTexts has to write the
    // settings file there before calling.
    o.env = {"SONARO_CONFIG_DIR=" + dir.string()};
    auto started = EngineClient::start(o);
    if (!started.ok()) {
        s.error = "the engine does not start";
        return s;
    }
    EngineClient& c = *started.value;
    SinkOptions so;
    so.rate = kRate;
    so.bufferBytes = 64000;
    so.wavPath = wavPath.string();
    so.paced = false;
    // The two objects call each other: the sink wakes the engine through this callback, and the
    // handler set below passes the client's messages to the sink.
    AudioSink sink(so, [&c] { c.post_request(wire::REQ_WAKE); });
    if (!sink.open()) s.error = "no WAV file";
    // Set before attaching and connecting, so that the sink misses no message of the session.
    c.set_window_handler([&sink](const platform::ipc::Message& m) { return sink.handle(m); });
    if (s.error.empty() && (c.attach() != Status::Ok || !c.connect(kWait).ok()))
        s.error = "no connection to the engine";
    if (s.error.empty()) {
        auto init = c.init("Voice", 0, kWait);
        // The trace file is the one named after /e in the settings file, so the error carries the
        // engine's own account.
        if (!init.ok() || init.value != wire::kInitDone)
            s.error = "init refused: " + ReadAll(dir / "trace.txt");
    }
    if (s.error.empty()) {
        sink.textSent();
        // The text goes out behind a tag for its code page: "Oui" in cp1252 is sent as
        // \alpha{cp1252}Oui. One text accepted answers 1, hence the wait for one end of data.
        auto spoken = c.speak("\\alpha{" + alphabet + "}" + text, kWait);
        if (!spoken.ok() || spoken.value != 1) s.error = "text refused";
        else if (!sink.waitForEnds(1, kWait)) s.error = "no end of data: " + ReadAll(dir / "trace.txt");
    }
    // Runs after an error too, since the engine was started by then. The sink is closed after the
    // shutdown and before ReadWav, which needs the finished file.
    c.post_request(wire::REQ_CLOSE);
    c.wait_status(1, kWait);
    c.shutdown(kWait);
    if (!sink.close() && s.error.empty()) s.error = "WAV not closed";
    WavContent wav;
    if (s.error.empty() && !ReadWav(so.wavPath, wav)) s.error = "WAV unreadable";
    // Joins little-endian byte pairs: 0x34 0x12 gives 4660, 0xFF 0xFF gives -1. The casts to
    // uint8_t keep a low byte of 0x80 or more from spreading its sign over the high byte. An odd
    // last byte is dropped, and the values keep their 16-bit scale.
    for (size_t i = 0; i + 1 < wav.samples.size(); i += 2)
        s.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav.samples[i]) |
                                                 static_cast<uint8_t>(wav.samples[i + 1]) << 8));
    for (const SinkEvent& e : sink.events()) {
        if (e.message != wire::WM_COPYDATA_MSG || e.kind != wire::COPYDATA_PHONEME_POS) continue;
        // Records that do not decode, or whose phoneme begins with a zero byte, are left out. The
        // fixed length of 2 keeps the blank of a one-character phoneme.
        auto r = wire::decode_phoneme_pos(std::as_bytes(std::span(e.data)));
        if (r && r->phoneme[0] != 0)
            s.positions.push_back({std::string(r->phoneme.data(), 2), r->position});
    }
    return s;
}

} // namespace

std::vector<Spoken> SpeakTexts(const std::string& enginePath, const fs::path& voiceDir,
                               const std::string& process, const std::vector<std::string>& texts,
                               const fs::path& scratch, const std::string& alphabet) {
    fs::create_directories(scratch);
    // The temporary stream closes at the end of the statement, so the file is whole before the
    // first engine starts.
    std::ofstream(scratch / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n[Voice]\nCustomCmdLine=/c "
        << (voiceDir / "canaux.dsc").string() << " /v " << (voiceDir / "voix.dsc").string()
        << " /r " << (voiceDir / "rsrc.dsc").string() << " /P " << process << " /e "
        << (scratch / "trace.txt").string() << " /m\n";
    std::vector<Spoken> out;
    for (size_t i = 0; i < texts.size(); ++i)
        out.push_back(
            SpeakOne(enginePath, scratch, texts[i], scratch / ("t" + std::to_string(i) + ".wav"),
                     alphabet));
    return out;
}

std::vector<std::vector<std::string>> ChainPhones(const std::string& sonaroRunPath,
                                                  const fs::path& voiceDir,
                                                  const std::string& process,
                                                  const std::string& tasks,
                                                  const std::vector<std::string>& texts,
                                                  const std::string& silence,
                                                  const fs::path& scratch, bool oneRun) {
    fs::create_directories(scratch);
    const fs::path channel = scratch / "canaux_phones.dsc", in = scratch / "in.txt",
                   out = scratch / "out.txt", trace = scratch / "phones_trace.txt";
    // The chain between the two plain files: in.txt is read, the tasks run on it, and their items
    // are passed unchanged to out.txt.
    std::ofstream(channel) << "PROCES  " << process << "\nIN  standard\nmdl  null\ni/o  plain  "
                           << in.string() << "\nSYN  standard\nmdl  " << tasks
                           << "\nprm  /n 16000\nOUT  pass\nmdl  null\ni/o  plain  "
                           << out.string() << "\n";
    const std::string cmd = "'" + sonaroRunPath + "' /c '" + channel.string() + "' /v '" +
                            (voiceDir / "voix.dsc").string() + "' /r '" +
                            (voiceDir / "rsrc.dsc").string() + "' /P " + process + " /e '" +
                            trace.string() + "' /i '" + in.string() + "' /o '" + out.string() +
                            "'";
    std::vector<std::vector<std::string>> all;
    if (oneRun) {
        std::ofstream items(in, std::ios::binary);
        for (const std::string& text : texts)
            items << "SYC_TXT {" << text << "}\nSYC_FLUSH 0\n";
        // Closed by hand: the stream lives to the end of the block, and the command below must
        // find all the items on disk.
        items.close();
        // An output left by an earlier run must not be read as this one's.
        fs::remove(out);
        if (std::system(cmd.c_str()) != 0) return std::vector<std::vector<std::string>>(texts.size());
        std::istringstream lines(ReadAll(out));
        // Starting with a silence gives codes.back() something to read and merges any silence
        // items at the start. With "_" as silence, the items SIL, a, SIL, SIL, b, FLUSH give _ a _
        // b _.
        std::vector<std::string> codes = {silence};
        for (std::string line; std::getline(lines, line) && all.size() < texts.size();) {
            std::istringstream f(line);
            std::string kind, code;
            f >> kind;
            if (kind == "SYC_PHO" && f >> code) {
                codes.push_back(code);
            } else if (kind == "SYC_SIL" && codes.back() != silence) {
                codes.push_back(silence);
            } else if (kind == "SYC_FLUSH") {
                // A flush ends one text. When no phone came, codes still holds just its first
                // silence, and the text gets an empty list.
                if (codes.back() != silence) codes.push_back(silence);
                all.push_back(codes.size() > 1 ? codes : std::vector<std::string>{});
                codes = {silence};
            }
        }
        // Texts whose flush never came out get empty lists, so the result keeps one entry for each
        // text.
        all.resize(texts.size());
        return all;
    }
    for (const std::string& text : texts) {
        // One run for each text, so no task state passes from one to the next. The temporary
        // stream is closed before the command runs.
        std::ofstream(in, std::ios::binary) << "SYC_TXT {" << text << "}\nSYC_FLUSH 0\n";
        fs::remove(out);
        std::vector<std::string> codes;
        // After a failed run codes stays empty, and the size test below turns that into an empty
        // list, as it does for a text without phones. Flush lines need no case here, as the whole
        // output belongs to one text.
        if (std::system(cmd.c_str()) == 0) {
            codes.push_back(silence);
            std::istringstream items(ReadAll(out));
            for (std::string line; std::getline(items, line);) {
                std::istringstream f(line);
                std::string kind, code;
                f >> kind;
                if (kind == "SYC_PHO" && f >> code) codes.push_back(code);
                else if (kind == "SYC_SIL" && codes.back() != silence) codes.push_back(silence);
            }
            if (codes.back() != silence) codes.push_back(silence);
        }
        all.push_back(codes.size() > 1 ? codes : std::vector<std::string>{});
    }
    return all;
}

} // namespace voicecheck
