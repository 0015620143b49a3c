# Two stations on one installation for minutes on end: two terminals (tmux
# windows t:0 and t:1), each with a shell, into which this script types as
# two users would, round after round, in a random order of three kinds:
#  - the report claim: one opens a report and types in it; the other is
#    told that report is in use, opens the other one and types there; both
#    leave, and each report holds its station's typing;
#  - the documents claim: both in the neighborhood comment field of their
#    reports; the first to open the library holds it ("Documents
#    available"), the second is told "Documents in use"; each saves its
#    comment into the library in turn, and the library ends with both,
#    after every comment saved before;
#  - printing at once: both print the same report on the PDF printer at
#    the same moment (from the command line, unattended); each print is a
#    PDF file of its own, whole, and none replaced another.
# At the end every report holds the last typing of each station and the
# library every comment saved.
#
#   sh tests/stations/two_stations_soak.sh BUILD [SECONDS] [SEED]
#
# SECONDS (default 180) is how long new rounds start; SEED (default: from
# the clock) picks their order, and is printed so that a run can be
# repeated.  `make stations` runs it.
. "$(dirname "$0")/../terminal/lib.sh"

SOAK_SECONDS=${2:-180}
SEED=${3:-$(date +%s)}
echo "two stations: ${SOAK_SECONDS}s, seed $SEED"

install_demo
DRIVE="$WORK/inst/drive_c"
LIBRARY="$DRIVE/DOCS/B-2-13.70D"
for r in OAK PINE; do cp "$DRIVE/DATA/SAMPLE.704" "$DRIVE/DATA/$r.704"; done
# Without the report desk, leaving a report ends the session: each station's
# shell shows "end K: status N" then, K counting the runs of the script.
grep -v -e '^PICKR.EXE' -e '^onseta.exe' "$WORK/inst/kwell.ini" > "$WORK/inst/soak.ini"

# The stations: $S is the one the next keys go to.
start "exec env PS1='$ ' bash --norc --noprofile -i"
$T new-window -t t:1 "exec env PS1='$ ' bash --norc --noprofile -i"
S=0
on() { S=$1; }
K() { $T send-keys -t "t:$S" "$@"; }
X() { $T send-keys -t "t:$S" -l -- "$1"; }
shows() { $T capture-pane -p -t "t:$S"; }
fail() {
    echo "FAIL (seed $SEED, round $ROUND): $*"
    for s in 0 1; do
        echo "--- station $s ---"
        $T capture-pane -p -t "t:$s"
    done
    exit 1
}
# Wait (up to 20 s) until station $S shows a text.
see() {
    i=0
    while [ $i -lt 200 ]; do
        shows | grep -qF -- "$1" && return 0
        sleep 0.1
        i=$((i + 1))
    done
    fail "station $S never showed: $1"
}
for s in 0 1; do on $s; see '$'; X "cd '$WORK/inst'"; K Enter; done

# Type the command that runs a program on station $S: kwell with the soak
# configuration ($1 and on); its end shows as "end K: status N" (see ended).
RUNS=0
type_run() {
    RUNS=$((RUNS + 1))
    eval "RUN_$S=$RUNS"
    X "clear; '$KWELL' --config soak.ini $*; echo \"end $RUNS: status \$?\""
}
run() {
    type_run "$@"
    K Enter
}
# Wait until the last program run on station $S has ended with status $1.
ended() {
    eval "see \"end \$RUN_$S: status $1\""
}
# A report opens where it was left: to its first field.
open_report() {
    run FORMENT "$1.704"
    see "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT"
    K F10; X "A"; see "A-1-1 "
}
leave_report() {
    K F3
    see "Are you sure <Y/N>? Y"
    K Enter
    ended 0
}
holds() { tr '\0' '\n' < "$1" | grep -qF -- "$2"; }
# The library's document count, as its header holds it (a little-endian
# word at offset 2); and a check that it agrees with the documents the file
# holds, each ended by a NUL and a Ctrl-Z, a pair that stands nowhere else.
documents() { od -An -tu2 -j2 -N2 "$LIBRARY" | tr -d ' '; }
check_library() {
    ends=$(od -An -c -v "$LIBRARY" | tr -s ' \n' '  ' | grep -o '\\0 032' | wc -l)
    [ "$(documents)" = "$ends" ] || fail "the library's header counts $(documents) documents, it holds $ends"
}
# A number below $1 from the seed's sequence (a linear congruential one);
# RANDOM_STATE goes on in the caller's shell, so this is not called in $(...).
RANDOM_STATE=$((SEED % 2147483648))
random_below() {
    RANDOM_STATE=$(((RANDOM_STATE * 1103515245 + 12345) % 2147483648))
    PICK=$(((RANDOM_STATE / 65536) % $1))
}

# The last typing in each report, and every comment saved.
LAST_OAK="" LAST_PINE="" COMMENTS=""

report_claim() {
    random_below 2; a=$PICK b=$((1 - PICK))
    random_below 2
    if [ $PICK = 0 ]; then mine=OAK other=PINE; else mine=PINE other=OAK; fi
    on $a; open_report $mine
    K C-y; X "R$ROUND-$a"; K Enter
    on $b; run FORMENT $mine.704
    see "$mine.704 is in use at another station"
    K Enter
    ended 1
    open_report $other
    K C-y; X "R$ROUND-$b"; K Enter
    on $a; leave_report
    on $b; leave_report
    holds "$DRIVE/DATA/$mine.704" "R$ROUND-$a" || fail "$mine.704 lost station $a's typing"
    holds "$DRIVE/DATA/$other.704" "R$ROUND-$b" || fail "$other.704 lost station $b's typing"
    eval "LAST_$mine=R$ROUND-$a LAST_$other=R$ROUND-$b"
}

documents_claim() {
    random_below 2; a=$PICK b=$((1 - PICK))
    before=$(documents)
    on $a; open_report OAK
    on $b; open_report PINE
    for s in $a $b; do on $s; to_comment_field; done
    # The claim is taken by F6 in the field and let go when the cursor
    # leaves the field.
    on $a; K C-y; X "Comment $ROUND from station $a."; K F6; see "Documents available"
    on $b; K C-y; X "Comment"; K F6; see "Documents in use"
    K Escape
    on $a; K F6 Enter; see "<Doc saved as $((before + 1))>"
    K F10; X "A"; see "**** BORROWER/SUBJECT ****"
    on $b; K C-y; X "Comment $ROUND from station $b."; K F6; see "Documents available"
    K F6 Enter; see "<Doc saved as $((before + 2))>"
    for s in $a $b; do on $s; leave_report; done
    check_library
    [ "$(documents)" = $((before + 2)) ] ||
        fail "the library has $(documents) documents, not $((before + 2)):
$(tr '\032\0' '\n ' < "$LIBRARY" | tail -n 6)"
    COMMENTS="$COMMENTS|Comment $ROUND from station $a.|Comment $ROUND from station $b."
    holds "$DRIVE/DATA/OAK.704" "Comment $ROUND from station $a." || fail "OAK.704 lost its comment"
    holds "$DRIVE/DATA/PINE.704" "Comment $ROUND from station $b." || fail "PINE.704 lost its comment"
}

# From the first field to B-2-13 (section B's second page, its question
# answered N, three fields down).
to_comment_field() {
    K F10; X "B"; see "**** NEIGHBORHOOD ****"
    K NPage; see "Are these OK"
    X "N"; K Enter Enter Enter; see "B-2-13"
}

# Item A, one copy, on printer 1 (the PDF printer), unattended: the
# program prints and ends by itself.
PRINT_A="C~A1~0101NF1F01TF0000FFFF~1~130~F000100~FF~01@@@@@@@@@@@@@@@@@@@@@@@@@@~4"
printing_at_once() {
    pdfs=$(ls "$DRIVE/PRINTOUT" | grep -c '^SAMPLE-A.*\.PDF$')
    for s in 0 1; do
        on $s
        type_run FORMPRT SAMPLE.704 "'$PRINT_A'"
    done
    $T send-keys -t t:0 Enter \; send-keys -t t:1 Enter
    for s in 0 1; do on $s; ended 0; done
    [ "$(ls "$DRIVE/PRINTOUT" | grep -c '^SAMPLE-A.*\.PDF$')" = $((pdfs + 2)) ] || fail "not two new PDF files"
    for f in "$DRIVE"/PRINTOUT/SAMPLE-A*.PDF; do
        head -c 5 "$f" | grep -q '^%PDF-' && tail -c 8 "$f" | grep -q '%%EOF' || fail "$(basename "$f") is not whole"
    done
    ! ls -A "$DRIVE/PRINTOUT" | grep -q '^\.' || fail "a temporary file is left in PRINTOUT"
}

ROUND=0 CLAIMS=0 LIBRARY_ROUNDS=0 PRINTS=0
end=$(($(date +%s) + SOAK_SECONDS))
while [ "$(date +%s)" -lt $end ]; do
    ROUND=$((ROUND + 1))
    random_below 3
    case $PICK in
        0) report_claim; CLAIMS=$((CLAIMS + 1)) ;;
        1) documents_claim; LIBRARY_ROUNDS=$((LIBRARY_ROUNDS + 1)) ;;
        2) printing_at_once; PRINTS=$((PRINTS + 1)) ;;
    esac
done

# Nothing lost: the last typing in each report, every comment in the library.
for r in OAK PINE; do
    eval "last=\$LAST_$r"
    [ -z "$last" ] || holds "$DRIVE/DATA/$r.704" "$last" || fail "$r.704 lost $last"
done
echo "$COMMENTS" | tr '|' '\n' | while read -r c; do
    [ -z "$c" ] || holds "$LIBRARY" "$c" || fail "the library lost: $c"
done || exit 1
! ls -A "$DRIVE/DATA" "$DRIVE/DOCS" | grep -q '~[A-Z0-9]\{6\}$' || fail "a cut-short save's file is left"
echo "ok: $ROUND rounds: $CLAIMS on the report claim, $LIBRARY_ROUNDS on the documents claim" \
    "($(documents) documents now), $PRINTS printing at once"
