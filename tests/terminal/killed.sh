# The form killed outright from a job-control shell.
#  - kill -9 of FORMENT: kwell, which stays, gives the terminal back (main
#    screen, the shell's modes) before it ends.
#  - kill -9 of kwell: FORMENT, left without its loader, saves the work
#    (the text being typed too) and ends; the next kwell removes the area
#    folder the killed one left.
. "$(dirname "$0")/lib.sh"

install_demo
REPORT="$WORK/inst/drive_c/DATA/OAK.704"
RUNTIME="$WORK/run"
mkdir -m 700 "$RUNTIME"

start_shell "XDG_RUNTIME_DIR='$RUNTIME'"

# kill -9 of FORMENT.
shell_form OAK.704
kill -KILL "$FE"
wait_for "status 137"
[ "$(alternate)" = 0 ] || fail "still in the form's screen after FORMENT was killed"
shell_modes "$WORK/modes.after"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the shell's terminal modes were not given back"

# kill -9 of kwell.
shell_form OAK.704
text "F-2024-17"
wait_for "F-2024-17"
kill -KILL "$KW"
wait_until "gone $FE"
wait_until "[ \"\$(alternate)\" = 0 ]"
tr '\0' '\n' < "$REPORT" | grep -q "F-2024-17" || fail "the typed value was not saved"
[ "$(ls "$RUNTIME" | wc -l)" = 1 ] || fail "the killed kwell's folder: $(ls "$RUNTIME")"

# The next kwell cleans up after the killed one.
shell_form OAK.704
[ "$(ls "$RUNTIME" | wc -l)" = 1 ] || fail "the old folder is still there: $(ls "$RUNTIME")"
keys Escape
wait_for "Exit Without Saving? (Y/N)"
text "Y"
wait_for "**** REPORTS ****"  # the report desk, where F3 ends the session
keys F3
wait_until "[ -z \"\$(ls '$RUNTIME')\" ]"
echo "ok"
