# The pupil's hands for the play scripts: windows found by their captions (the virtual
# displays have no window manager), keys and clicks through xdotool on the display in
# $DISPLAY. Sourced, not run; $out is the picture folder of the play.

window() {  # caption (a regular expression); the newest such window
  local id
  id="$(timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | tail -n 1)"
  if [ -z "$id" ]; then
    echo "no window \"$1\" came up on $DISPLAY; the last picture is" \
      "$(ls -t "$out"/*.png 2>/dev/null | head -n 1)" >&2
    return 1
  fi
  echo "$id"
}
# A window that does not come up ends the play: what follows would go to the wrong one.
focus() {
  local id
  id="$(window "$1")" || exit 1
  xdotool windowfocus --sync "$id"
  sleep 0.3
}
answer() {  # caption, keys
  focus "$1"
  xdotool key $2
  sleep 0.8
}
type_text() {
  xdotool type --delay 120 "$1"
}
click() {  # x, y, button
  xdotool mousemove "$1" "$2" click "${3:-1}"
  sleep 0.4
}
keys() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.15
  done
}
