# `make install` as a packager runs it, staged with DESTDIR under a PREFIX:
# the programs land in PREFIX/bin and the payload in PREFIX/share/kwell; the
# installed kwell, found on PATH, makes an installation from that payload in
# any folder, and runs the report desk and FORMENT from beside itself there.  Gets the build
# directory as its argument.
BUILD=$(cd "$1" && pwd)
STAGE=$(mktemp -d /tmp/kwinst-XXXXXX)
trap 'rm -rf "$STAGE"' EXIT INT TERM
fail() {
    echo "FAIL: $*"
    exit 1
}

PREFIX=/opt/kwell-test
ROOT="$STAGE/dest$PREFIX"
DESTDIR="$STAGE/dest" cmake --install "$BUILD" --prefix "$PREFIX" >"$STAGE/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$STAGE/install.log")"
for p in kwell forment formprt picker docout; do
    [ -x "$ROOT/bin/$p" ] || fail "no program $ROOT/bin/$p"
done
[ -f "$ROOT/share/kwell/kwell.ini" ] || fail "no payload in $ROOT/share/kwell"
[ -f "$ROOT/share/kwell/FORMS/FORM.HLP" ] || fail "the built help file is not installed"

# A file put into the installed payload comes along: kwell took the payload
# beside itself, not the build tree's.
echo "installed" >"$ROOT/share/kwell/FORMS/MARK.TXT" || fail "cannot write into the payload"
mkdir "$STAGE/home"
cd "$STAGE/home" || fail "cd"
PATH="$ROOT/bin:$PATH"
export PATH
kwell --init appraisals >"$STAGE/init.log" 2>&1 || fail "kwell --init: $(cat "$STAGE/init.log")"
[ -f appraisals/kwell.ini ] || fail "no kwell.ini in the new installation"
[ "$(cat appraisals/drive_c/FORMS/MARK.TXT 2>/dev/null)" = installed ] ||
    fail "the installation was not made from $ROOT/share/kwell"

# Plain kwell in the installation runs its start command, the report desk,
# which lists the sample report and ends on F3.  FORMENT on the sample
# report shows the form and the report's name on row 0, leaves on F3 Y and
# hands over to the desk, where F3 ends.
cd appraisals || fail "cd"
printf 'F3\n' >"$STAGE/keys"
KWELL_SCREEN=headless KWELL_KEYS="$STAGE/keys" KWELL_SCREEN_LOG="$STAGE/screens" kwell \
    >"$STAGE/run.log" 2>&1 || fail "kwell ended with $?: $(cat "$STAGE/run.log")"
grep -q "SAMPLE.704   HRS-96-0871" "$STAGE/screens" || fail "the desk did not list the sample report"
printf 'F3 "Y" F3\n' >"$STAGE/keys"
KWELL_SCREEN=headless KWELL_KEYS="$STAGE/keys" KWELL_SCREEN_LOG="$STAGE/screens" kwell FORMENT SAMPLE.704 \
    >"$STAGE/run.log" 2>&1 || fail "kwell ended with $?: $(cat "$STAGE/run.log")"
grep -q "(704) *SAMPLE" "$STAGE/screens" || fail "FORMENT did not show the sample report"
# A kwell copied away from its payload falls back to the build tree's.
mkdir "$STAGE/lone" && cp "$ROOT/bin/kwell" "$STAGE/lone/" || fail "cannot copy kwell"
"$STAGE/lone/kwell" --init "$STAGE/other" >"$STAGE/init.log" 2>&1 ||
    fail "a copied kwell --init: $(cat "$STAGE/init.log")"
[ -f "$STAGE/other/drive_c/FORMS/FORM.HLP" ] && [ ! -e "$STAGE/other/drive_c/FORMS/MARK.TXT" ] ||
    fail "a copied kwell did not take the build tree's payload"
echo "ok"
