#!/bin/sh
# Fills one seed corpus folder per fuzz target from the built game data, in the shape each
# target reads its input (see the comment at the top of each target).
# Usage: make_corpora.sh <BundlePC folder> <corpus folder> <fuzz_progress_file program>
#        <fuzz_player_progress program> <fuzz_world_save program> <fuzz_script_graph program>
set -eu
data="$1"
out="$2"
progress_program="$3"
player_progress_program="$4"
world_save_program="$5"
script_graph_program="$6"

seed() {  # seed <target> <name> : standard input becomes the seed
  mkdir -p "$out/$1"
  cat > "$out/$1/$2"
}
each() {  # each <target> <files...> : every file as a seed of its own
  target="$1"
  shift
  for file in "$@"; do
    [ -f "$file" ] && seed "$target" "$(echo "${file#"$data"/}" | tr '/' '_')" < "$file"
  done
}
# The text of the files joined with a zero byte, for targets that read two files at once.
pair() { cat "$1"; printf '\0'; cat "$2"; }

rm -rf "$out"
each achievements_file "$data/Definitions/achievements.dat"
each atlas_map "$data"/Sprites/*/*.map
each font_file "$data"/Fonts/*.fnt
each input_cfg "$data"/Config/*.cfg
each language_table "$data"/Language/*.csv
each png_decode "$data"/Fonts/*.png "$data"/Textures/*.png "$data"/Sprites/*/*.png
each spriteset "$data"/Sprites/*/spriteset.dat
# Every set's trees as menu layouts: the front end's and the interface's among them.
each menu_layout "$data"/Menus/*/spriteset.dat "$data"/Sprites/*/spriteset.dat
each string_table "$data/patchsets.bin"
each wav_file "$data"/Audio/Sounds/*.wav
each ogg_file "$data"/Audio/Music/*.ogg
each sound_list "$data/Audio/sounds.xml"
each file_list "$data/Audio/files.lst"
each font_list "$data/Fonts/fonts.txt"
each credits_text "$data"/Language/credits.*
each leaderboards "$data/Definitions/leaderboards.xml"
each patch_library "$data/patchsets.bin"
each level_description "$data"/Levels/*.xml
# The level builder reads a flag byte before the description (see fuzz/level_builder.cpp).
for file in "$data"/Levels/*.xml; do
  [ -f "$file" ] || continue
  name=$(basename "$file" .xml)
  { printf '\000'; cat "$file"; } | seed level_builder "$name"
  { printf '\007'; cat "$file"; } | seed level_builder "${name}_legacy_dug_first"
done

# A script of reads over each binary file: 16 reads from offset 0.
for file in "$data"/Sprites/*/spriteset.dat "$data"/Fonts/*.fnt "$data/patchsets.bin"; do
  { printf '\020\000'; cat "$file"; } | seed byte_reader "$(echo "${file#"$data"/}" | tr '/' '_')"
done

# The definition kinds by their first byte, as the target numbers them.
kind=0
for name in textures effects beams environments materials objects actors projectiles resources characters shops \
            upgrades experience maxcounts quests conversations behaviors; do
  file="$data/Definitions/$name.xml"
  [ -f "$file" ] && { printf "\\$(printf '%03o' "$kind")"; cat "$file"; } | seed definitions "$name.xml"
  kind=$((kind + 1))
done
{ printf '\021'; cat "$data/patchsets.bin"; } | seed definitions patchsets.bin

for list in "$data"/Sprites/*/atlas.lst; do
  folder="$(dirname "$list")"
  map="$(sed -n '2p' "$list" | tr -d '\r')"
  [ -f "$folder/$map" ] && pair "$list" "$folder/$map" | seed texture_set_list "$(basename "$folder").lst"
done

# The settings declarations with a value file of the user folder in the game's own form.
printf '<?xml version="1.0" encoding="utf-8"?>\n<Settings>\n\t<Setting Key="Screen.VSync" Value="0"/>\n\t<Setting Key="Screen.WindowSize" Value="800;600"/>\n</Settings>\n' \
  > "$out/values.xml.tmp"
pair "$data/Definitions/settings.xml" "$out/values.xml.tmp" | seed settings_file settings.xml
rm -f "$out/values.xml.tmp"

# Level-editor messages with the settings' own keys.
for key in $(sed -n 's/.*Key="\([^"]*\)".*/\1/p' "$data/Definitions/settings.xml" | head -n 6); do
  printf '"-set" "%s" "1"' "$key" | seed pipe_text "$key"
done
printf '"-debug" "perf" "minmax"' | seed pipe_text debug

# The user's files the game writes: the session in its form and in the earlier attribute
# form, and the progress written by the achievements store itself from the built achievements.
profile() {  # profile <exists> <finished> <time> <depth> <experience> <orbs> <deaths>
  printf '    <Profile>\n      <Exists>%s</Exists>\n      <Finished>%s</Finished>\n      <TimePlayed>%s</TimePlayed>\n' "$1" "$2" "$3"
  printf '      <MaxDepth>%s</MaxDepth>\n      <TotalExperience>%s</TotalExperience>\n' "$4" "$5"
  printf '      <TotalOrbs>%s</TotalOrbs>\n      <NrDeaths>%s</NrDeaths>\n    </Profile>\n' "$6" "$7"
}
{ printf '<?xml version="1.0" encoding="utf-8"?>\n<Session>\n  <CurrentProfile>1</CurrentProfile>\n  <Profiles>\n'
  profile true false 1834.25 42 1200 17 3; profile true true 0.5 -1 0 0 0; profile false false 0 0 0 0 0
  printf '  </Profiles>\n</Session>\n'; } | seed session_file session-elements.xml
printf '<Session CurrentProfile="1">\n\t<Profile Slot="0"/>\n\t<Profile Slot="1"/>\n</Session>\n' | seed session_file session.xml
{ printf '<Session CurrentProfile="4"/>\0'; printf '<Session CurrentProfile="0">\n\t<Profile Slot="0"/>\n</Session>\n'; } |
  seed session_file damaged-with-backup.xml
mkdir -p "$out/progress_file"
ZOR_FUZZ_SEED_FROM="$data/Definitions/achievements.dat" ZOR_FUZZ_SEED_TO="$out/progress_file/progress.xml" \
  "$progress_program" > /dev/null 2>&1
mkdir -p "$out/player_progress"
ZOR_FUZZ_SEED_TO="$out/player_progress/progress.bin" "$player_progress_program" > /dev/null 2>&1
mkdir -p "$out/world_save"
ZOR_FUZZ_SEED_TO="$out/world_save/savegame.dat" "$world_save_program" > /dev/null 2>&1
# The script graphs of the sample levels' patches, in the records form the target reads.
mkdir -p "$out/script_graph"
ZOR_FUZZ_SEED_FROM="$data/patchsets.bin" ZOR_FUZZ_SEED_TO="$out/script_graph" "$script_graph_program" > /dev/null 2>&1
# Elements nested 100,000 deep in each XML reader's input: the shape that once overflowed the
# stack of the recursive reader, refused now before any tree is built.
nested() {  # nested <root>
  awk -v root="$1" 'BEGIN { printf "<%s>", root; for (i = 0; i < 100000; i++) printf "<a>";
                           for (i = 0; i < 100000; i++) printf "</a>"; printf "</%s>", root }'
}
{ cat "$data/Definitions/settings.xml"; printf '\0'; nested Settings; } | seed settings_file nested-values.xml
{ nested Settings; printf '\0'; } | seed settings_file nested-declarations.xml
nested Session | seed session_file nested.xml
{ printf '\0\0\0\0'; nested Progress; } | seed progress_file nested.xml
{ printf '\006'; nested ActorDefinitions; } | seed definitions nested-actors.xml
{ printf '\011'; nested Characters; } | seed definitions nested-characters.xml
nested Leaderboards | seed leaderboards nested.xml
nested Level | seed level_description nested.xml
nested Sounds | seed sound_list nested.xml

# The two shapes that passed earlier nesting checks, in each XML reader's input: closing tags
# hidden in a DOCTYPE's internal subset (99 elements a round, 1,700 rounds), and elements
# after a quote in a tag's name.
doctype_subset() {  # doctype_subset <root>
  awk -v root="$1" 'BEGIN { printf "<%s>", root; for (r = 0; r < 1700; r++) {
                             for (i = 0; i < 99; i++) printf "<a>"; printf "<!DOCTYPE d [";
                             for (i = 0; i < 101; i++) printf "</>"; printf "]>" } }'
}
quoted_name() { printf "<'"; nested "$1"; }
bypasses() {  # bypasses <target> <root> <bytes before> <bytes after> (printf formats)
  { printf "$3"; doctype_subset "$2"; printf "$4"; } | seed "$1" doctype-subset.xml
  { printf "$3"; quoted_name "$2"; printf "$4"; } | seed "$1" quoted-name.xml
}
bypasses settings_file Settings '' '\0'
{ cat "$data/Definitions/settings.xml"; printf '\0'; doctype_subset Settings; } | seed settings_file doctype-subset-values.xml
{ cat "$data/Definitions/settings.xml"; printf '\0'; quoted_name Settings; } | seed settings_file quoted-name-values.xml
bypasses session_file Session '' ''
{ printf '<Session\0'; doctype_subset Session; } | seed session_file doctype-subset-backup.xml
bypasses progress_file Progress '\0\0\0\0' ''
bypasses definitions ActorDefinitions '\006' ''
bypasses leaderboards Leaderboards '' ''
bypasses level_description Level '' ''
bypasses level_builder Level '\000' ''
bypasses sound_list Sounds '' ''

# Elements 1,000 deep in UTF-16 and UTF-32, little and big endian, with and without a
# byte-order mark: converted by a parser left to guess while the check read the bytes as
# UTF-8, where in UTF-16 a character that reads "<!--" hid the nesting behind it.
encode() {  # encode <UTF-16LE|UTF-16BE|UTF-32LE|UTF-32BE> <bom|plain> : standard input, encoded
  case "$1-$2" in
    UTF-16LE-bom) printf '\377\376' ;;
    UTF-16BE-bom) printf '\376\377' ;;
    UTF-32LE-bom) printf '\377\376\0\0' ;;
    UTF-32BE-bom) printf '\0\0\376\377' ;;
  esac
  iconv -f UTF-8 -t "$1"
}
hidden_nested() {  # hidden_nested <root> <encoding>
  printf '<%s>' "$1"
  case "$2" in
    UTF-16LE) printf '\342\204\274\342\264\255' ;;  # U+213C U+2D2D: "<!--" in UTF-16LE
    UTF-16BE) printf '\343\260\241\342\264\255' ;;  # U+3C21 U+2D2D: "<!--" in UTF-16BE
  esac
  awk 'BEGIN { for (i = 0; i < 1000; i++) printf "<a>"; for (i = 0; i < 1000; i++) printf "</a>" }'
  printf '</%s>' "$1"
}
encodings() {  # encodings <target> <root> <bytes before> <bytes after> (printf formats)
  for encoding in UTF-16LE UTF-16BE UTF-32LE UTF-32BE; do
    for mark in bom plain; do
      { printf "$3"; hidden_nested "$2" "$encoding" | encode "$encoding" "$mark"; printf "$4"; } |
        seed "$1" "nested-$encoding-$mark.xml"
    done
  done
}
# The user files as the backup (after the first zero byte) or as the value file of the
# settings target, whose first zero byte ends the file before.
encodings settings_file Settings '<Settings/>\0' ''
encodings session_file Session '<Session CurrentProfile="4"/>\0' ''
encodings progress_file Progress '\0\0\0\0' ''
encodings definitions EffectDefinitions '\001' ''
encodings leaderboards Leaderboards '' ''
encodings level_description Level '' ''
encodings level_builder Level '\000' ''
encodings sound_list Sounds '' ''

# The differential target: the text itself against the program's bound (first byte 199), and
# token strings against a bound of 3 (first byte 4), each after its encoding (0 UTF-8, 1 to 8
# UTF-16LE, UTF-16BE, UTF-32LE, UTF-32BE with their byte-order marks, then without; tokens
# 0 "<a>", 2 "</a>", 4 "</>", 15 "<!--", 16 "-->", 23 "<!DOCTYPE d [", 25 "]>", 44 "<'",
# 50 and 51 the characters that read "<!--" in UTF-16LE and UTF-16BE).
bypasses xml_nesting Root '\307' ''
encodings xml_nesting Root '\307' ''
printf '\004\000\000\000\000\002\002\002' | seed xml_nesting tokens-nested
printf '\004\000\000\000\000\027\004\004\004\031\000' | seed xml_nesting tokens-doctype-subset
printf '\004\000\054\000\000\000\000\017\000\020\002' | seed xml_nesting tokens-quoted-name
for encoding in 1 2 3 4 5 6 7 8; do
  printf "\\004\\$(printf '%03o' "$encoding")\\000\\06$((2 + (encoding - 1) % 2))\\000\\000\\000\\000" |
    seed xml_nesting "tokens-hidden-in-encoding-$encoding"
done

echo "Seed corpora in $out: $(ls "$out" | wc -l) targets, $(find "$out" -type f | wc -l) files"
