# SIGTERM and SIGINT end a running game through the normal shutdown, with status 0: the world
# ticks up to the signal, stops ticking before the memory is cleaned, and the run ends within
# moments. The ticks are read from a probe the map hands to the camera as its control script.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_copy_game
[ -f "$GAME_DIR/Data/Maps/FirstSteps.slf" ] || e2e_fail "the sample map was not built"
cat > "$GAME_DIR/Probe.lua" <<'PROBE'
fnLog("Probe " .. LM_GetScriptArgument(0))
Camera_CallFunc("CenterOnPlayer")
PROBE
printf '\nCamera_SetProperty("ScriptControl", "Probe.lua")\n' >> "$GAME_DIR/Data/Scripts/Maps/FirstSteps.lua"

ticks() { grep -c '^Probe ' "$LOG"; }
# in_play <name>: starts the game on the map and waits until the world has ticked twenty times.
in_play() {
    e2e_start "$SCRATCH/$1.log" -startupdebug -skipto FirstSteps
    e2e_wait_for "$LOG" "[Post Process] Complete" || e2e_fail "$1: boot did not finish"
    e2e_wait_for "$LOG" "Probe 0" || e2e_fail "$1: the world never ticked"
    local before
    before="$(ticks)"
    for _ in $(seq 300); do [ "$(ticks)" -ge "$((before + 20))" ] && break; sleep 0.1; done
    kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "$1: the game ended on its own before the signal"
    [ "$(ticks)" -ge "$((before + 20))" ] || e2e_fail "$1: the world was not ticking before the signal"
}
# ended_cleanly <name>: the run ended through the shutdown, with status 0.
ended_cleanly() {
    [ "$STATUS" -eq 0 ] || e2e_fail "$1: exit status $STATUS"
    e2e_expect_lines "$LOG" "[Post Process] Complete" "[Clean Memory] Begin" "[Clean Memory] Done"
    e2e_expect_no_text "$LOG" "Quit watcher"
}
for sig in TERM INT; do
    in_play "$sig"
    started="$(date +%s)"
    e2e_stop "$sig"
    ended_cleanly "SIG$sig"
    # A loose bound for a loaded machine; a signal left waiting would take far longer.
    [ "$(( $(date +%s) - started ))" -le 10 ] || e2e_fail "SIG$sig took more than 10 seconds to end the run"
    # Nothing ticks once the shutdown has begun.
    sed -n '/^\[Clean Memory\] Begin$/,$p' "$LOG" | grep -q '^Probe ' && e2e_fail "SIG$sig: the world ticked during the shutdown"
done
# Signals that come together are one quit, not a second one that would end the game without its
# shutdown: two SIGTERMs 10 ms apart, and `timeout` running out of time, which signals the game
# and then its whole process group, ten runs of ten. SIGALRM is timeout's own timer: sent by
# hand, the time runs out at once, with the game in play; its long duration only guards a hang.
in_play twice
kill -TERM "$GAME_PID"
sleep 0.01
e2e_stop TERM
ended_cleanly "two SIGTERMs"
for run in $(seq 10); do
    E2E_GAME_WRAP="timeout --preserve-status -k 20 -s TERM 120" in_play "timeout-$run"
    e2e_stop ALRM 40
    ended_cleanly "timeout, run $run"
done
# A damaged icon, cut short or with bits flipped past its header, is named as unreadable and
# leaves nothing behind: SIGTERM in play ends the run through the shutdown. A missing one is
# named as missing.
ICON="$GAME_DIR/Data/Graphics/Icon.png"
cp "$ICON" "$SCRATCH/Icon.png"
size="$(stat -c %s "$ICON")"
head -c "$((size / 2))" "$SCRATCH/Icon.png" > "$ICON"
in_play icon-cut
e2e_stop TERM
ended_cleanly "icon cut short"
e2e_expect_text "$LOG" "Error, Data/Graphics/Icon.png cannot be read, cannot set the Tray Icon."
cp "$SCRATCH/Icon.png" "$ICON"
# One bit in each of three bytes of the pixel stream, which begins past the 8-byte signature,
# the 25-byte header chunk and the stream's 8-byte chunk head.
for at in 50 90 130; do
    byte="$(od -An -tu1 -j "$at" -N1 "$ICON" | tr -d ' ')"
    printf "$(printf '\\%03o' "$((byte ^ 16))")" | dd of="$ICON" bs=1 seek="$at" conv=notrunc status=none
done
cmp -s "$ICON" "$SCRATCH/Icon.png" && e2e_fail "the icon's bits were not flipped"
in_play icon-flipped
e2e_stop TERM
ended_cleanly "icon with flipped bits"
e2e_expect_text "$LOG" "Error, Data/Graphics/Icon.png cannot be read, cannot set the Tray Icon."
rm "$ICON"
in_play icon-missing
e2e_stop TERM
ended_cleanly "icon missing"
e2e_expect_text "$LOG" "Error, Data/Graphics/Icon.png not found, cannot set the Tray Icon."
cp "$SCRATCH/Icon.png" "$ICON"
# A signal during boot, while the managers start and before any script or the main loop runs,
# lets the boot wind down and shuts down as cleanly.
e2e_start "$SCRATCH/boot.log" -startupdebug -skipto FirstSteps
e2e_wait_for "$LOG" "[Allegro] Finished init" || e2e_fail "Allegro never finished its start"
e2e_stop INT
[ "$STATUS" -eq 0 ] || e2e_fail "SIGINT during boot: exit status $STATUS"
e2e_expect_lines "$LOG" "[Clean Memory] Begin" "[Clean Memory] Done"
grep -q '^Probe ' "$LOG" && e2e_fail "SIGINT during boot: the world ticked"
# A boot starved of its CPU is slow, not stuck: SIGINT while its scripts and loaders run waits
# for the boot to wind down, however long that takes, and shuts down as cleanly. The game shares
# one CPU with busy loops.
cpu="$(($(nproc) - 1))"
e2e_busy_cpu "$cpu" 6
E2E_GAME_CPU="$cpu" e2e_start "$SCRATCH/starved.log" -startupdebug -skipto FirstSteps
e2e_wait_for "$LOG" "[Allegro] Finished init" 120 || e2e_fail "Allegro never finished its start"
sleep 0.5
e2e_stop INT 120
e2e_idle_cpu
[ "$STATUS" -eq 0 ] || e2e_fail "SIGINT during a starved boot: exit status $STATUS"
e2e_expect_lines "$LOG" "[Clean Memory] Begin" "[Clean Memory] Done"
e2e_expect_no_text "$LOG" "a script would not stop"
echo "PASS"
