#!/usr/bin/env bash
# OBERTON as a program of the desktop, checked from a build: an install into a temporary prefix and
# the Debian package, each file read by the desktop's own tools.
#   1. the installed programs' command lines: help, version, wrong options (texts, streams, status)
#   2. the installed oberton-script plays the example of its manual page
#   3. desktop entry, AppStream metadata, MIME type and manual pages as their tools read them
#   4. the installed window once on Xvfb (tests/xvfb/installed_window.sh)
#   5. the package: cpack -G DEB, its files and dependencies, and lintian (no tag of the hardening)
#   scripts/package_check.sh BUILD_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: package: $*"; failures=$((failures + 1)); }

version=$(sed -n 's/^project(OBERTON VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
app_id=$(sed -n 's/^set(OBERTON_APP_ID \(.*\))$/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] && [ -n "$app_id" ] || { echo "package: no version or id in CMakeLists.txt" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

# ---- 1. command lines ------------------------------------------------------------------------
# program | arguments | exit status | the stream written | its first line
usage_window='Aufruf: oberton [QT-OPTION ...] [DATEI]'
usage_script='Aufruf: oberton-script [DATEI]'
usage_analyze='Aufruf: oberton-analyze [OPTION ...] DATEI'
cases=(
  "oberton|--version|0|out|oberton $version"
  "oberton-script|--version|0|out|oberton-script $version"
  "oberton|--help|0|out|$usage_window"
  "oberton|-style fusion -h|0|out|$usage_window"
  "oberton-script|--help|0|out|$usage_script"
  "oberton|--bogus|2|err|oberton: unbekannte Option \"--bogus\""
  "oberton|a.obt b.obt|2|err|oberton: nur eine DATEI, nicht auch \"b.obt\""
  "oberton|-style|2|err|oberton: der Option \"-style\" fehlt ihr Wert"
  "oberton-script|-style fusion|2|err|oberton-script: unbekannte Option \"-style\""
  "oberton-script|a.txt b.txt|2|err|oberton-script: nur eine DATEI, nicht auch \"b.txt\""
  "oberton-analyze|--version|0|out|oberton-analyze $version"
  "oberton-analyze|--help|0|out|$usage_analyze"
  "oberton-analyze|--bogus a.csv|2|err|oberton-analyze: unbekannte Option \"--bogus\""
  "oberton-analyze|--last a.csv|2|err|oberton-analyze: --last braucht --period oder --frequency"
)
for c in "${cases[@]}"; do
  IFS='|' read -r program arguments status stream first <<<"$c"
  what="$program $arguments"
  read -ra args <<<"$arguments"
  got=0
  # No display: these answers come before Qt starts.
  env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" "${args[@]}" >"$work/out" 2>"$work/err" </dev/null || got=$?
  [ "$got" = "$status" ] || fail "$what: exit status $got, expected $status"
  other=$([ "$stream" = out ] && echo err || echo out)
  [ "$(head -n1 "$work/$stream")" = "$first" ] || fail "$what: '$(head -n1 "$work/$stream")' on std$stream"
  [ ! -s "$work/$other" ] || fail "$what: something on std$other: $(head -n1 "$work/$other")"
  # A wrong line ends with the usage, a help names the installed README.
  if [ "$status" = 2 ]; then
    grep -qx "Aufruf: $program .*" "$work/err" || fail "$what: no usage on stderr"
  elif [ "${arguments: -2}" = -h ] || [ "$arguments" = --help ]; then
    grep -qF "Mehr in $share/doc/oberton/README.md " "$work/out" || fail "$what: the README's place: $(tail -n1 "$work/out")"
    [ -f "$share/doc/oberton/README.md" ] || fail "no README at $share/doc/oberton"
  fi
done

# The installed oberton-analyze on the installed examples: the square wave's table to n = 9 (a
# header and ten rows), and a fault as one line with the file and line.
examples=$share/doc/oberton/examples
analyze_out=$(env -u DISPLAY "$prefix/bin/oberton-analyze" --harmonics 9 "$examples/square_1ns.cir" 2>"$work/err") ||
  fail "oberton-analyze on the example: exit status $?: $(cat "$work/err")"
[ "$(wc -l <<<"$analyze_out")" = 11 ] || fail "oberton-analyze on the example wrote: $(head -n3 <<<"$analyze_out")"
printf '0 1\n1 x\n' >"$work/bad.txt"
got=0
"$prefix/bin/oberton-analyze" "$work/bad.txt" >"$work/out" 2>"$work/err" || got=$?
[ "$got" = 2 ] && [ ! -s "$work/out" ] && grep -q "^oberton-analyze: $work/bad.txt:2: " "$work/err" ||
  fail "oberton-analyze on a bad file: status $got, $(cat "$work/err")"

# ---- 2. the manual page's example through the installed driver ----------------------------------
# The script between .nf and .fi under EXAMPLES, roff's "\-" back to "-": a square wave whose
# fundamental is b1 = 4/pi and whose even harmonics are zero.
sed -n '/^\.SH EXAMPLES/,/^\.SH/p' "$root/data/man/oberton-script.1.in" | sed -n '/^\.nf/,/^\.fi/p' |
  sed '1d;$d; s/\\-/-/g' >"$work/square.txt"
(cd "$work" && env -u XDG_RUNTIME_DIR "$prefix/bin/oberton-script" square.txt >"$work/square.jsonl" 2>"$work/square.err") ||
  fail "the manual's example: exit status $?: $(cat "$work/square.err")"
grep -q '"box"' "$work/square.jsonl" && fail "the manual's example shows a box: $(grep '"box"' "$work/square.jsonl")"
b1=$(sed -n 's/.*"b_sin":\["\([^"]*\)","\([^"]*\)".*/\1 \2/p' "$work/square.jsonl")
awk -v b="$b1" 'BEGIN {split(b, v, " "); d = v[1] - 4 / atan2(0, -1); exit !(d < 1e-15 && d > -1e-15 && v[2] == 0)}' ||
  fail "the manual's example: b1 b2 = '$b1', expected 4/pi and 0"
[ -s "$work/square.png" ] || fail "the manual's example wrote no square.png"

# Every command word the manual lists is one the driver knows, and every key the driver knows is in
# the manual ("unknown key" lists them).
page_text=$(MANWIDTH=1000 man -l "$share/man/man1/oberton-script.1.gz" 2>/dev/null)
commands=$(sed -n '/^\.SH COMMANDS/,/^\.SH/p' "$root/data/man/oberton-script.1.in" |
           sed -n '/^\.T[PQ]/{n;s/^\.BI\{0,1\} "\{0,1\}\([a-z]*\).*/\1/p}' | sort -u)
[ "$(wc -w <<<"$commands")" -ge 10 ] || fail "the manual's commands were not found: $commands"
for word in $commands; do
  printf '%s\n' "$word" | env -u XDG_RUNTIME_DIR "$prefix/bin/oberton-script" >/dev/null 2>"$work/word.err" || true
  grep -q "unknown command" "$work/word.err" && fail "the manual lists '$word', the driver does not know it"
done
printf 'key none-such\n' | env -u XDG_RUNTIME_DIR "$prefix/bin/oberton-script" >/dev/null 2>"$work/key.err" || true
keys=$(sed -n "s/.*unknown key 'none-such' (\(.*\))\$/\1/p" "$work/key.err" | tr -d ',')
[ -n "$keys" ] || fail "the driver did not list its keys: $(cat "$work/key.err")"
for k in $keys; do
  grep -qF "key $k" <<<"$page_text" || fail "the driver knows 'key $k', the manual does not say so"
done

# ---- 3. desktop files -----------------------------------------------------------------------
desktop=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml
# desktop-file-validate: errors and warnings fail, hints (two main categories) do not.
if ! out=$(desktop-file-validate "$desktop" 2>&1) || grep -qE ': (error|warning):' <<<"$out"; then
  fail "desktop-file-validate: $out"
fi
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/as.log")"
appstreamcli validate-tree --no-net "$prefix" >"$work/as.log" 2>&1 || fail "appstreamcli validate-tree: $(cat "$work/as.log")"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"
# The licence, the same everywhere; no web address where there is no web site.
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metadata names another licence"
! grep -q '<url' "$metainfo" || fail "the metadata names a web address: $(grep '<url' "$metainfo")"
cmp -s "$root/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the text of the GPL, version 3"
for icon in "$share/icons/hicolor/scalable/apps/$app_id.svg" "$share/icons/hicolor/48x48/apps/$app_id.png"; do
  [ -f "$icon" ] || fail "no icon $icon"
done
[ "$(identify -format '%wx%h' "$share/icons/hicolor/48x48/apps/$app_id.png")" = 48x48 ] || fail "the PNG icon is not 48x48"

# The MIME type from a copy of the installed database: a .obt file by its name, a saved table by
# its first line, and the type's German name.
mkdir -p "$work/mime/mime/packages"
cp "$share/mime/packages/$app_id.xml" "$work/mime/mime/packages/"
update-mime-database "$work/mime/mime" >/dev/null 2>&1 || fail "update-mime-database refuses the MIME package"
cp "$root/docs/examples/square_wave.obt" "$work/table.obt"
printf '# OBERTON Punkttabelle\n0;1\n' >"$work/saved-table"
for file in table.obt saved-table; do
  type=$(XDG_DATA_DIRS="$work/mime:/usr/share" gio info -a standard::content-type "$work/$file" |
         sed -n 's/.*standard::content-type: //p')
  [ "$type" = application/x-oberton-table ] || fail "$file is '$type'"
done
grep -qF '<comment xml:lang="de">OBERTON-Punkttabelle</comment>' "$work/mime/mime/application/x-oberton-table.xml" ||
  fail "the MIME type has no German name"

# The manual pages, gzipped as installed, render without a warning.
for page in oberton oberton-script oberton-analyze; do
  file=$share/man/man1/$page.1.gz
  warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man $page: exit status $?"
  [ -z "$warnings" ] || fail "man $page: $warnings"
  MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "OBERTON $version" || fail "man $page is not of version $version"
  # --help prints German; the README it names is English with a German quick guide first.
  help_line=$(MANWIDTH=1000 man -l "$file" 2>/dev/null | grep -A1 -- '-h, --help' | tail -1)
  grep -q 'Print, in German, the usage.*README (in English, with a German quick guide first)' <<<"$help_line" ||
    fail "man $page says of --help: $help_line"
done

# The sound module at its installed place, the only one to link Qt Multimedia: the programs start
# without it.
sound_module=$(cd "$prefix" && find lib -name oberton-sound.so | head -1)
[ -n "$sound_module" ] && [ -f "$prefix/$sound_module" ] || fail "no sound module under $prefix/lib"
if [ -n "$sound_module" ]; then
  grep -q libQt6Multimedia <<<"$(ldd "$prefix/$sound_module")" || fail "the sound module does not link Qt Multimedia"
  [ "$sound_module" = "lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/oberton/oberton-sound.so" ] ||
    fail "the sound module is installed as $sound_module"
fi
for program in oberton oberton-script oberton-analyze; do
  ! grep -q libQt6Multimedia <<<"$(ldd "$prefix/bin/$program")" || fail "$program links Qt Multimedia"
done
# The waveform module beside it, the window's only part to link libsndfile and FFTW: the window
# and the driver start without them, and the installed driver analyses a file through it.
waveform_module=$(dirname "$sound_module")/oberton-waveform.so
[ -f "$prefix/$waveform_module" ] || fail "no waveform module at $prefix/$waveform_module"
for library in libsndfile libfftw3; do
  grep -q "$library" <<<"$(ldd "$prefix/$waveform_module")" || fail "the waveform module does not link $library"
  for program in oberton oberton-script; do
    ! grep -q "$library" <<<"$(ldd "$prefix/bin/$program")" || fail "$program links $library"
  done
done
printf 'analyze %s\n' "$examples/square_1ns.cir" >"$work/analyze.txt"
analyzed=$(cd "$work" && env -u XDG_RUNTIME_DIR "$prefix/bin/oberton-script" analyze.txt 2>"$work/err") ||
  fail "oberton-script analyze on the example: exit status $?: $(cat "$work/err")"
grep -q '^{"analyze":{"file":' <<<"$analyzed" || fail "oberton-script analyze on the example wrote: $analyzed"

# ---- 4. the installed window ---------------------------------------------------------------------
"$root/tests/xvfb/installed_window.sh" "$prefix" || failures=$((failures + 1))

# ---- 5. the Debian package --------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$work/deb/oberton_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  fail "no $(basename "$deb"): $(ls "$work/deb")"
else
  dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
  for file in usr/bin/oberton usr/bin/oberton-script usr/bin/oberton-analyze "usr/share/applications/$app_id.desktop" \
              "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/mime/packages/$app_id.xml" \
              "usr/share/icons/hicolor/scalable/apps/$app_id.svg" "usr/share/icons/hicolor/48x48/apps/$app_id.png" \
              usr/share/man/man1/oberton.1.gz usr/share/man/man1/oberton-script.1.gz \
              usr/share/man/man1/oberton-analyze.1.gz \
              usr/share/doc/oberton/copyright usr/share/doc/oberton/changelog.gz "usr/$sound_module" \
              "usr/$waveform_module"; do
    grep -qx "\./$file" "$work/contents" || fail "the package has no /$file"
  done
  copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/oberton/copyright)
  grep -qx 'License: GPL-3+' <<<"$copyright" || fail "the package's copyright names another licence"
  [ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "the package names a homepage: $(dpkg-deb -f "$deb" Homepage)"
  dpkg-deb -f "$deb" Maintainer | grep -qE '@[a-z.]*\.invalid>$' ||
    fail "the maintainer's address is not under .invalid: $(dpkg-deb -f "$deb" Maintainer)"
  depends=$(dpkg-deb -f "$deb" Depends)
  for p in fonts-liberation2 fonts-liberation qt6-translations-l10n libqt6widgets6 libqt6multimedia6 libsndfile1 libfftw3-double3 \
           libc6; do
    grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "the package does not depend on $p: $depends"
  done
  # Errors and warnings fail; lintian's notes (info, shown too) do not, except that any tag of the
  # hardening (hardening-no-fortify-functions and hardening-no-bindnow are notes) fails whatever
  # its level.
  lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
  hardening=$(grep -E '^[A-Z]: [^ ]+: hardening-' "$work/lintian.log" || true)
  [ -z "$hardening" ] || fail "lintian on the hardening: $hardening"
fi

echo "package: $(basename "$deb"), $failures failed"
[ "$failures" -eq 0 ]
