# Two stations on one documents library: while the first has claimed the
# neighborhood comments (its F6 in the field), a second FORMENT on another
# report is told "Documents in use", may still put a comment into its field,
# but cannot save one; the first then saves into the library.
. "$(dirname "$0")/lib.sh"

install_demo
LIBRARY="$WORK/inst/drive_c/DOCS/B-2-13.70D"
cp "$WORK/inst/drive_c/DATA/SAMPLE.704" "$WORK/inst/drive_c/DATA/OAK.704"
BEFORE=$(od -c "$LIBRARY")

start "cd inst && '$KWELL' FORMENT SAMPLE.704"
to_neighborhood_comment
# The sample's comment went on in its addendum: a comment of its own.
keys C-y
text "Quiet street near the park."
keys F6
wait_for "Documents available"

# The second station: headless, on OAK.704; its keys run out at the end.
printf '%s\n' 'F10 "B" PgDn "N" Enter Enter Enter F6 Esc Ctrl-Y F6 "1" Enter F6 F6 Enter' > "$WORK/keys2"
(cd "$WORK/inst" && KWELL_SCREEN=headless KWELL_KEYS="$WORK/keys2" \
    KWELL_SCREEN_LOG="$WORK/log2" "$KWELL" FORMENT OAK.704 >/dev/null 2>&1)
grep -q "Documents in use      " "$WORK/log2" || fail "the second station was not told the library is in use"
grep -q "The subject is located in an established" "$WORK/log2" ||
    fail "the second station could not put a comment into its field"
grep -q "Doc saved" "$WORK/log2" && fail "the second station saved into a library it does not hold"
[ "$(od -c "$LIBRARY")" = "$BEFORE" ] || fail "the library changed under the first station"

# The first goes on and saves its comment as document 5.
keys Escape
sleep 0.3
keys F6 F6 Enter
wait_for "<Doc saved as 5>"
rc=$(leave_forment)
[ "$rc" = 0 ] || fail "the first station ended with $rc"
tr '\0' '\n' < "$LIBRARY" | grep -q "Quiet street near the park" ||
    fail "the first station's comment is not in the library"
echo "ok"
