#!/usr/bin/env bash
# One real window, as a player meets it: the game starts under its own X server (Xvfb), the welcome
# box's ✕ is pressed with a real pointer click, a screenshot shows the box gone, and the window is
# closed through the close request a window manager sends; the game must then have saved.
#
#   real_window.sh GAME WM_CLOSE OUT_DIR
#
# GAME is the program, WM_CLOSE our cartline_wm_close, OUT_DIR where the screenshots are kept for a
# look. Needs xvfb, xdotool, imagemagick and jq (scripts/deps); no display of the machine is used.
set -euo pipefail
game=$1
wm_close=$2
out=$3

# Flags every start of the game needs before it plays (the consent screen's --agree goes here).
start_flags=(--agree)

work=$(mktemp -d)
# The window's remembered size and place stay in this run's own folder, not the user's.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "real window: $*" >&2
  [ -f "$work/game.log" ] && tail -n 20 "$work/game.log" >&2
  exit 1
}
mkdir -p "$out"

# Where the box and its ✕ lie on the 720 × 1280 canvas (y up): the game's own layout, read from a
# headless run of the same program, so that a moved button moves the click too.
printf 'wait 2.1\ndump-ui %s\n' "$work/ui.json" |
  "$game" --headless "${start_flags[@]}" --seed 1 --script - --data-dir "$work/layout" >/dev/null 2>&1 ||
  fail "the headless run for the layout failed"
rect_of() {
  jq -r --arg suffix "$1" '.. | objects | select((.path? // "") | endswith($suffix)) | .rect | map(round) | @tsv' "$work/ui.json" |
    head -n 1
}
read -r bx by bw bh <<<"$(rect_of 信息框/窗口/Button_关闭)"
read -r px py pw ph <<<"$(rect_of 信息框/窗口)"
[ -n "${bw:-}" ] && [ -n "${pw:-}" ] || fail "no welcome box in the layout"

# A screen where the window's place is known: without a window manager the game's centred window
# stays where it asked to be. -displayfd picks a free display, so parallel runs do not collide.
Xvfb -displayfd 3 -screen 0 600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# In a sanitizer build the window's drivers, which SDL loads and unloads again, leave a few hundred
# bytes whose allocating library is gone by the leak check, so no suppression can name them: leak
# reports are off for this one program; address and undefined-behaviour checks stay on, and every
# other test still checks our code for leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy "$game" "${start_flags[@]}" --verbose --seed 1 --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1) || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT

# Canvas (y up) to screen pixels, through the window's own scale.
to_screen() {  # canvas x, canvas y from the bottom -> screen x y
  echo $((X + $1 * WIDTH / 720)) $((Y + (1280 - $2) * HEIGHT / 1280))
}
read -r click_x click_y <<<"$(to_screen $((bx + bw / 2)) $((by + bh / 2)))"
read -r left top <<<"$(to_screen "$px" $((py + ph)))"
box_w=$((pw * WIDTH / 720))
box_h=$((ph * HEIGHT / 1280))
crop="${box_w}x${box_h}+${left}+${top}"

shot() { import -window root "$1"; }
# The game logs the box as it opens; then its opening animation needs a moment.
for _ in $(seq 300); do grep -q '信息框: ' "$work/game.log" && break; sleep 0.1; done
grep -q '信息框: ' "$work/game.log" || fail "the welcome box never opened"
sleep 1
shot "$out/before.png"
convert "$out/before.png" -crop "$crop" +repage "$work/box-before.png"
xdotool mousemove --sync "$click_x" "$click_y" click 1

# Where the box stood, most pixels must change: the scene behind it shows. A click that missed leaves
# the two pictures alike there. A slow (sanitizer) build gets some seconds to draw the change.
total=$((box_w * box_h))
changed=0
for _ in $(seq 20); do
  sleep 0.5
  shot "$out/after.png"
  convert "$out/after.png" -crop "$crop" +repage "$work/box-after.png"
  changed=$(compare -metric AE -fuzz 12% "$work/box-before.png" "$work/box-after.png" null: 2>&1 || true)
  changed=${changed%%.*}
  [ "$changed" -gt $((total * 6 / 10)) ] 2>/dev/null && break
done
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on its own"
[ "$changed" -gt $((total * 6 / 10)) ] 2>/dev/null ||
  fail "the welcome box is still there: $changed of $total pixels changed where it stood ($out/after.png)"

# The close request, then the game must quit by itself and have written its saves after it.
touch "$work/before-close"
sleep 0.05
"$wm_close" "$window" || fail "the close request could not be sent"
for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not quit on the close request"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game quit with status $status"
for store in Playerinformation Minecarinformation Warehouseinformation Mountaininformation; do
  [ -n "$(find "$work/data/$store.json" -newer "$work/before-close" 2>/dev/null)" ] ||
    fail "$store.json was not written when the window closed"
done
echo "real window: ✕ pressed at ($click_x, $click_y), the box gone ($changed of $total pixels changed), closed and saved"
