# A user stops the form from a job-control shell and brings it back with
# fg, again and again: every time the shell gets a clean terminal, and
# every time the form comes back whole and takes keys.  The stop is the
# terminal's suspend signal to the whole foreground job (Ctrl-Z is a key
# of the programs, so it is sent as the terminal driver would send it).
. "$(dirname "$0")/lib.sh"

CYCLES=25
install_demo
REPORT="$WORK/inst/drive_c/DATA/OAK.704"

start_shell
text "cd inst && '$KWELL' FORMENT OAK.704"
keys Enter
wait_for "**** BORROWER/SUBJECT ****"
stops() { $T capture-pane -p -S - -t t | grep -c "Stopped"; }

n=1
while [ $n -le $CYCLES ]; do
    job=$(foreground_job)
    [ -n "$job" ] && [ "$job" != "$SHELL_PID" ] || fail "cycle $n: the form is not the foreground job"
    kill -TSTP "-$job"
    # The terminal given back, and the shell saw the job stop.
    wait_until "[ \"\$(alternate)\" = 0 ] && [ \$(stops) -ge $n ]"
    keys f g Enter
    # The form back and drawn again.
    wait_until "[ \"\$(alternate)\" = 1 ] && row 0 | grep -q '^A-1-1 .*OAK'"
    n=$((n + 1))
done

# Keys still go to the form.
text "F-2024-17"
keys Enter
wait_for "A-1-2"
keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
wait_for "**** REPORTS ****"  # the report desk, where F3 ends the session
keys F3
wait_until "[ \"\$(alternate)\" = 0 ]"
tr '\0' '\n' < "$REPORT" | grep -q "F-2024-17" || fail "the typed value is not in the report"
echo "ok"
