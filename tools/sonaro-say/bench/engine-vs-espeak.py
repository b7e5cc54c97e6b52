#!/usr/bin/env python3
"""Whole command against whole command: sonaro-say and espeak-ng (and flite
for English, when installed) on the same text of about 1,000 words per
language, each pinned to one core, start, init, voice load and file writing
included on both sides. A benchmark, not a test; the figures go to the
closing notes.

    engine-vs-espeak.py BUILD_DIR CONFIG_DIR CPU [RUNS [VOICE...]]

For every installed voice (or the voices named after RUNS) it prints: processor time per word
(user + system of the command and the processes it waited for, from
wait4), the ratio espeak-ng / sonaro-say per word (the main figure; above 1
the engine is faster) and per second of audio beside it, the first audio
bytes from a cold process on a pipe (sonaro-say --stdout against espeak-ng
--stdout), the streaming lag (from the moment sonaro-say had its first samples to
the moment their bytes were read from the pipe), the first samples of the text from a warm engine (one that has
spoken the text's first line already: sonaro-say --warm --times), and the
engine process's largest private and proportional set
size while it speaks. Medians of RUNS runs.

The texts are the translations that the installed Debian packages ship
(their gettext catalogues), whole sentences only, so each language reads
varied everyday wording rather than one passage repeated.
"""
import gettext
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

# language of an installed voice (its code before the first dot and the
# country), language name, espeak-ng voice, catalogue language
LANGUAGES = [
    ("br.BRA", "Portuguese", "pt-br", "pt_BR"),
    ("es.ESP", "Spanish", "es", "es"),
    ("it.ITA", "Italian", "it", "it"),
    ("en.USA", "English (US)", "en-us", None),
    ("en.GBR", "English (GB)", "en", None),
    ("de.DEU", "German", "de", "de"),
    ("fr.FRA", "French", "fr", "fr"),
    ("ru.RUS", "Russian", "ru", "ru"),
    ("pl.POL", "Polish", "pl", "pl"),
]
WORDS = 1000


def sentences(lang):
    """Whole sentences of the catalogues of `lang` (msgid for English)."""
    root = "/usr/share/locale"
    langs = [lang] if lang else sorted(os.listdir(root))
    seen, out = set(), []
    for l in langs:
        folder = os.path.join(root, l, "LC_MESSAGES")
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".mo"):
                continue
            try:
                with open(os.path.join(folder, name), "rb") as f:
                    cat = gettext.GNUTranslations(f)._catalog
            except Exception:
                continue
            for key, value in sorted(cat.items(), key=lambda kv: str(kv[0])):
                text = key if lang is None else value
                if not isinstance(text, str) or isinstance(key, tuple):
                    continue
                text = " ".join(text.split())
                # A sentence of words: no markup, placeholders or options.
                if not re.fullmatch(r"[^\W\d_][\w ,;:'’«»\"\-–()]*[.!?]", text):
                    continue
                if len(text.split()) < 5 or re.search(r"[%<>{}\\/=_@#|]|\.\.|--", text):
                    continue
                if text in seen:
                    continue
                seen.add(text)
                out.append(text)
    return out


def text_of(lang):
    words, chosen = 0, []
    for s in sentences(lang):
        chosen.append(s)
        words += len(s.split())
        if words >= WORDS:
            break
    return "\n".join(chosen) + "\n", words


def audio_seconds(path):
    with open(path, "rb") as f:
        b = f.read()
    if len(b) < 44:
        return 0.0
    rate = int.from_bytes(b[24:28], "little")
    return (len(b) - 44) / 2 / rate if rate else 0.0


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(c) for c in f.read().split()]
    except OSError:
        return []


def memory_kib(pid):
    """Private and proportional set size of a process, in KiB."""
    fields = {}
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 2 and parts[1].isdigit():
                    fields[parts[0].rstrip(":")] = int(parts[1])
    except OSError:
        return 0, 0
    return fields.get("Private_Clean", 0) + fields.get("Private_Dirty", 0), fields.get("Pss", 0)


def run(cmd, cpu, watch_engine=False):
    """CPU seconds of the command with what it waited for, and the engine
    child's largest private and proportional memory (KiB)."""
    p = subprocess.Popen(["taskset", "-c", str(cpu)] + cmd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    private = pss = 0
    while True:
        pid, status, usage = os.wait4(p.pid, os.WNOHANG)
        if pid == p.pid:
            break
        if watch_engine:
            for c in children(p.pid):
                pr, ps = memory_kib(c)
                private, pss = max(private, pr), max(pss, ps)
        time.sleep(0.005)
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        raise RuntimeError("%s failed (%d)" % (cmd[0], p.returncode))
    return usage.ru_utime + usage.ru_stime, private, pss


def first_audio_ms(cmd, cpu, times=False):
    """Milliseconds from the start to the first audio bytes on a pipe; with
    `times` (sonaro-say --times) also how long after the client had its
    first samples those bytes were read from the pipe (the streaming lag)."""
    t0 = time.monotonic()
    p = subprocess.Popen(["taskset", "-c", str(cpu)] + cmd + (["--times"] if times else []),
                         stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE if times else subprocess.DEVNULL)
    got = b""
    while len(got) < 44 + 320:  # the header and 10 ms of audio at 16 kHz
        chunk = p.stdout.read1(65536)
        if not chunk:
            break
        got += chunk
    t_read = time.monotonic()
    t = (t_read - t0) * 1000
    p.stdout.read()
    err = p.stderr.read().decode(errors="replace") if times else ""
    p.wait()
    if not times:
        return t
    m = re.search(r"at (-?\d+) ms of the monotonic clock", err)
    lag = t_read * 1000 - float(m.group(1)) if m and float(m.group(1)) >= 0 else float("nan")
    return t, lag


def warm_first_ms(cmd, cpu):
    """Milliseconds from the text to its first samples on a warm engine, as
    sonaro-say --times reports them."""
    p = subprocess.run(["taskset", "-c", str(cpu)] + cmd + ["--warm", "--times"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    m = re.search(r"first samples (-?\d+) ms", p.stderr)
    if p.returncode != 0 or not m:
        raise RuntimeError("%s --warm --times failed (%d)" % (cmd[0], p.returncode))
    return float(m.group(1))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    build, config, cpu = sys.argv[1], sys.argv[2], int(sys.argv[3])
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    say = os.path.join(build, "bin", "sonaro-say")
    os.environ["SONARO_CONFIG_DIR"] = config
    flite = subprocess.run(["sh", "-c", "command -v flite"], capture_output=True,
                           text=True).stdout.strip()
    work = tempfile.mkdtemp(prefix="bench-engine-")
    installed = subprocess.run([say, "--list-voices"], capture_output=True, text=True).stdout
    voices = [line.split("\t")[:2] for line in installed.splitlines() if "\t" in line]
    wanted = sys.argv[5:]
    if wanted:
        voices = [v for v in voices if v[0] in wanted]
    print("%-13s %-12s %5s %10s %10s %7s %7s %8s %8s %8s %8s %9s %9s" % (
        "language", "voice", "words", "say ms/w", "espk ms/w", "ratio/w", "ratio/s",
        "cold say", "cold esp", "stream", "warm say", "priv KiB", "pss KiB"))
    espeak_done = {}  # espeak-ng's figures per language, measured once in this run
    flite_done = set()
    for code, name, espeak, lang in LANGUAGES:
        for voice, language in voices:
            if not language.startswith(code):
                continue
            text, words = text_of(lang)
            path = os.path.join(work, code + ".txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            say_wav, esp_wav = os.path.join(work, "say.wav"), os.path.join(work, "esp.wav")
            say_cpu, privs, psss, cold_say, warm, lags = [], [], [], [], [], []
            esp_cpu, cold_esp = [], []
            for _ in range(runs):
                c, pr, ps = run([say, "-v", voice, "-f", path, "-w", say_wav], cpu, True)
                say_cpu.append(c)
                privs.append(pr)
                psss.append(ps)
                if code not in espeak_done:
                    esp_cpu.append(
                        run(["espeak-ng", "-v", espeak, "-f", path, "-w", esp_wav], cpu)[0])
                    cold_esp.append(first_audio_ms(
                        ["espeak-ng", "-v", espeak, "--stdout", "-f", path], cpu))
                cold, lag = first_audio_ms([say, "-v", voice, "--stdout", "-f", path], cpu, True)
                cold_say.append(cold)
                lags.append(lag)
                try:
                    warm.append(warm_first_ms([say, "-v", voice, "-f", path, "-w", say_wav], cpu))
                except RuntimeError:  # a sonaro-say without --warm
                    warm.append(float("nan"))
            if code not in espeak_done:
                espeak_done[code] = (statistics.median(esp_cpu), statistics.median(cold_esp),
                                     audio_seconds(esp_wav))
            e, e_cold, ea = espeak_done[code]
            s = statistics.median(say_cpu)
            sa = audio_seconds(say_wav)
            per_word = (e / words) / (s / words) if s > 0 else 0
            per_audio = (sa / s) / (ea / e) if s > 0 and e > 0 and ea > 0 else 0
            print("%-13s %-12s %5d %10.3f %10.3f %7.2f %7.2f %6.1fms %6.1fms %6.1fms %6.0fms %9d %9d" % (
                name, voice, words, 1000 * s / words, 1000 * e / words, per_word, per_audio,
                statistics.median(cold_say), e_cold, statistics.median(lags),
                statistics.median(warm), statistics.median(privs), statistics.median(psss)),
                flush=True)
            if lang is None and espeak == "en-us" and flite and code not in flite_done:
                flite_done.add(code)
                fl = statistics.median(
                    run([flite, "-f", path, "-o", os.path.join(work, "flite.wav")], cpu)[0]
                    for _ in range(runs))
                print("%-13s %-12s %5d %10s %10.3f %7.2f   (flite ms/w; flite / %s per word)" % (
                    "", "flite", words, "", 1000 * fl / words, fl / s if s > 0 else 0, voice),
                    flush=True)
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
