#!/usr/bin/env bash
# Installs the voices a build made (BUILD/voices/<name>/) where the engine
# finds them: the Sonaro folder of the XDG config folder, with one section
# per voice in the engine's settings file, and, when the reader has no
# settings yet, a Clipora.ini that selects the Brazilian voice Luiza.
# Sections and reader settings the user made are left as they are; a
# section an older install wrote for another voice folder is written anew.
#     scripts/install-voices.sh BUILD
set -euo pipefail
build=${1:?usage: install-voices.sh BUILD}
config=${XDG_CONFIG_HOME:-$HOME/.config}
engine=${SONARO_CONFIG_DIR:-$config/Sonaro}
dest=$engine/voices
mkdir -p "$dest"
chmod 700 "$engine"
for voice in "$build"/voices/*/; do
  name=$(basename "$voice")
  rm -rf "${dest:?}/$name"
  # With the files' times, as the build left them.
  cp -r --preserve=timestamps "$voice" "$dest/$name"
  # Check marks stand for the build's own files, never for these copies.
  find "$dest/$name" -name '*.checked' -type f -delete
  # A data folder the resource file names by the build's path: the copy's.
  [ -f "$dest/$name/rsrc.dsc" ] &&
    sed -i "s|^\(Syc\.Russkij\.DataDir *: *\).*|\1$dest/$name/russian|" "$dest/$name/rsrc.dsc"
done

ini="$engine/Orvane TTS Tools.ini"
[ -e "$ini" ] || printf '[KestraPath]\nError=null\n' > "$ini"
# The Data folder of a section of the settings file, empty without one.
section_data() {  # section
  awk -v s="[$1]" '/^\[/ { hit = (tolower($0) == tolower(s)) }
    hit && /^Data=/ { sub(/^Data=/, ""); print; exit }' "$ini"
}
drop_section() {  # section
  awk -v s="[$1]" '/^\[/ { skip = (tolower($0) == tolower(s)) } !skip' "$ini" > "$ini.new" &&
    mv "$ini.new" "$ini"
}
# engine section  voice folder  the language's process section (the voices
# take the sections of their language in the engine's voice table; the
# Russian one takes the one Russian 16 kHz section)
for row in "LUIZA16CT Luiza brz" "TIAGO16CT Tiago brz" "CHIARA16CT Chiara ita" \
           "MARCO16CT Marco ita" "PAVEL16 Nsh rus" "LUCIA16CT Lucia spa" \
           "MATEO16CT Mateo spa" "ZOFIA16CT Zofia pol" "DANIEL16CT Kal eng" \
           "MEGAN16CT Megan eng" "GRANT16CT Ked eng" "GRETA16CT Greta ger" \
           "LUKAS16CT Lukas ger" \
           "MARGAUX16CT Margaux fra" "BASTIEN16CT Bastien fra" \
           "HARRIET16CT Harriet eng" "OLIVER16CT Oliver eng"; do
  set -- $row
  [ -d "$dest/$2" ] || continue
  # The 16 kHz section, then the voice's 8 and 11 kHz modes (their folders
  # 08/ and 11/ beside its data): "LUIZA16CT" gives LUIZA08 and LUIZA11.
  for mode in "$1:" "${1%16*}08:/08" "${1%16*}11:/11"; do
    section=${mode%%:*}
    v="$dest/$2${mode#*:}"
    [ -e "$v/voix.dsc" ] || continue
    if grep -qi "^\[$section\]" "$ini"; then
      # A section an older install wrote for another of its folders (the
      # section's voice has changed since) is written anew; one that names
      # a folder elsewhere is the user's own and stays.
      old=$(section_data "$section")
      case "$old" in
        "$v") continue ;;
        "$dest"/*) drop_section "$section" ;;
        *) continue ;;
      esac
    fi
    # Data names the folder the reader checks for a voice; the command line
    # gives the engine the voice's resource list (in the 16 kHz folder) as well.
    printf '[%s]\nData=%s\nCustomCmdLine=/c "%s/canaux.dsc" /v "%s/voix.dsc" /r "%s/rsrc.dsc" /P %s /m\n' \
      "$section" "$v" "$v" "$v" "$dest/$2" "$3" >> "$ini"
  done
done

reader="$config/Clipora.ini"
mkdir -p "$config"
[ -e "$reader" ] ||
  printf '[Options]\nAutomatic=1\n[Flag]\nIDflag=255\nIDSpeaker=11\nIDVoice=13\nEnabled=1\n' > "$reader"
echo "Voices installed in $dest"
