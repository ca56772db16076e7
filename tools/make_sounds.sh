#!/usr/bin/env bash
# Makes every sound clip of the game from synthesis (sox) and speech (espeak-ng), so anyone can
# make them again: tools/make_sounds.sh [ASSETS_DIR]. Needs Debian's sox, libsox-fmt-all and espeak-ng.
set -euo pipefail

assets="${1:-$(cd "$(dirname "$0")/.." && pwd)/assets}"
for tool in sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (apt-get install sox libsox-fmt-all espeak-ng)"; exit 2; }
done

sounds="$assets/sounds"
voices="$assets/resources/Sounds/Voice overs"
mkdir -p "$sounds" "$voices"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Mono 44.1 kHz Vorbis; every clip is normalised below the music's peak.
out() { sox -q "$1" -r 44100 -c 1 -C 4 "$2" gain -n "${3:--6}"; }

# A soft bell-like note: a sine with its octave, quick attack, gentle decay.
note() {  # note FILE FREQ SECONDS
  sox -q -n -r 44100 -c 1 "$1" synth "$3" sine "$2" sine "$(echo "$2*2" | bc -l)" remix 1-2 \
    fade q 0.01 "$3" "$(echo "$3*0.7" | bc -l)" gain -3
}

# Clicks and pops stay under 0.2 s.
sox -q -n -r 44100 -c 1 "$work/click.wav" synth 0.06 sine 1400-700 fade q 0.002 0.06 0.05
out "$work/click.wav" "$sounds/button_click.ogg" -4

sox -q -n -r 44100 -c 1 "$work/bounce.wav" synth 0.18 sine 180-520 fade q 0.005 0.18 0.12
out "$work/bounce.wav" "$sounds/bounce.ogg" -4

sox -q -n -r 44100 -c 1 "$work/blink.wav" synth 0.12 sine 1800-2600 fade q 0.003 0.12 0.09
out "$work/blink.wav" "$sounds/blink.ogg" -8

sox -q -n -r 44100 -c 1 "$work/pick.wav" synth 0.1 sine 500-900 fade q 0.003 0.1 0.07
out "$work/pick.wav" "$sounds/pick.ogg" -6

sox -q -n -r 44100 -c 1 "$work/drop.wav" synth 0.14 sine 700-300 fade q 0.003 0.14 0.1
out "$work/drop.wav" "$sounds/drop.ogg" -6

# The camera's shutter: a sharp click, a breath, a softer second click.
sox -q -n -r 44100 -c 1 "$work/shutter_a.wav" synth 0.025 whitenoise highpass 2500 fade q 0.001 0.025 0.02
sox -q -n -r 44100 -c 1 "$work/shutter_gap.wav" trim 0 0.045
sox -q -n -r 44100 -c 1 "$work/shutter_b.wav" synth 0.05 whitenoise bandpass 1800 900 fade q 0.001 0.05 0.045
sox -q "$work/shutter_a.wav" "$work/shutter_gap.wav" "$work/shutter_b.wav" "$work/shutter.wav"
out "$work/shutter.wav" "$sounds/camera_shutter.ogg" -6

# Applause: pink noise clapped by two tremolos of different rates, swelling in and dying away.
sox -q -n -r 44100 -c 1 "$work/clap1.wav" synth 2.2 pinknoise tremolo 17 95 fade q 0.15 2.2 0.9
sox -q -n -r 44100 -c 1 "$work/clap2.wav" synth 2.2 pinknoise tremolo 23 90 highpass 600 fade q 0.25 2.2 1.1
sox -q -m "$work/clap1.wav" "$work/clap2.wav" "$work/applause.wav"
out "$work/applause.wav" "$sounds/applause.ogg" -8

# The music: a cheerful eight-bar tune in C major over a soft bass, 120 bpm; every note fades
# to silence inside its own length, so the loop's seam has no click.
melody=(523 659 784 659 698 880 784 0 659 784 880 784 698 659 587 0
        523 659 784 1047 880 784 698 0 659 587 523 587 659 587 523 0)
bass=(131 131 175 175 196 196 131 131)
i=0
for f in "${melody[@]}"; do
  if [ "$f" -eq 0 ]; then sox -q -n -r 44100 -c 1 "$work/m$i.wav" trim 0 0.25
  else note "$work/m$i.wav" "$f" 0.25; fi
  i=$((i + 1))
done
sox -q $(for j in $(seq 0 $((i - 1))); do echo "$work/m$j.wav"; done) "$work/melody.wav"
i=0
for f in "${bass[@]}"; do
  sox -q -n -r 44100 -c 1 "$work/b$i.wav" synth 1.0 triangle "$f" fade q 0.02 1.0 0.6 gain -9
  i=$((i + 1))
done
sox -q $(for j in $(seq 0 $((i - 1))); do echo "$work/b$j.wav"; done) "$work/bass.wav"
sox -q -m "$work/melody.wav" "$work/bass.wav" "$work/music.wav"
out "$work/music.wav" "$sounds/music_loop.ogg" -3

# Voice-overs: short happy phrases, loaded by the game as "Sounds/Voice overs/1" to "7".
phrases=("Great job!" "Yummy!" "Well done!" "Awesome!" "You did it!" "Super!" "So tasty!")
for n in 1 2 3 4 5 6 7; do
  espeak-ng -v en-us+f3 -s 150 -p 70 -w "$work/v$n.wav" "${phrases[$((n - 1))]}"
  out "$work/v$n.wav" "$voices/$n.ogg" -4
done

echo "make_sounds: clips written under $assets"
