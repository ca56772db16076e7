#!/usr/bin/env bash
# Makes every sound clip of the game from synthesis (sox) and speech (espeak-ng), so anyone can
# make them again: tools/make_sounds.sh [--voices] [ASSETS_DIR]; --voices makes only the
# voice-overs. Needs Debian's sox, libsox-fmt-all and espeak-ng.
set -euo pipefail

only_voices=0
if [ "${1:-}" = "--voices" ]; then only_voices=1; shift; fi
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

# Voice-overs: short happy phrases, loaded by the game as "Sounds/Voice overs/1" to "7" in
# English and as "Sounds/Voice overs/<code>/1" to "7" in the other languages, the same cheer
# under the same number in each. Said as a child would hear it from a cheerful grown-up, not
# word for word.
voice_phrases() {  # voice_phrases CODE: the espeak-ng voice, then the seven phrases, one a line
  case "$1" in
    en) printf '%s\n' en-us+f3 "Great job!" "Yummy!" "Well done!" "Awesome!" "You did it!" "Super!" "So tasty!" ;;
    es) printf '%s\n' es+f3 "¡Buen trabajo!" "¡Qué rico!" "¡Muy bien!" "¡Genial!" "¡Lo lograste!" "¡Súper!" "¡Qué sabroso!" ;;
    fr) printf '%s\n' fr+f3 "Bravo !" "Miam miam !" "Bien joué !" "Génial !" "Tu as réussi !" "Super !" "Trop bon !" ;;
    de) printf '%s\n' de+f3 "Gut gemacht!" "Lecker!" "Sehr gut!" "Toll!" "Du hast es geschafft!" "Super!" "So lecker!" ;;
    pt) printf '%s\n' pt-br+f3 "Bom trabalho!" "Que delícia!" "Muito bem!" "Incrível!" "Você conseguiu!" "Super!" "Que gostoso!" ;;
    it) printf '%s\n' it+f3 "Ottimo lavoro!" "Che buono!" "Molto bene!" "Fantastico!" "Ce l'hai fatta!" "Super!" "Buonissimo!" ;;
  esac
}
make_voices() {
  for code in en es fr de pt it; do
    mapfile -t said < <(voice_phrases "$code")
    dir="$voices"
    [ "$code" = en ] || dir="$voices/$code"
    mkdir -p "$dir"
    for n in 1 2 3 4 5 6 7; do
      espeak-ng -v "${said[0]}" -s 150 -p 70 -w "$work/v$code$n.wav" "${said[$n]}"
      out "$work/v$code$n.wav" "$dir/$n.ogg" -4
    done
  done
}
if [ "$only_voices" = 1 ]; then
  make_voices
  echo "make_sounds: voice-overs written under $voices"
  exit 0
fi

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

# Kitchen sounds. Loops (stove, boiling) are steady noise, so the seam of a loop cannot click.
sox -q -n -r 44100 -c 1 "$work/switch.wav" synth 0.04 square 900 fade q 0.001 0.04 0.03 : synth 0.05 square 1300 fade q 0.001 0.05 0.04
out "$work/switch.wav" "$sounds/switch.ogg" -10
sox -q -n -r 44100 -c 1 "$work/stove.wav" synth 4 brownnoise lowpass 700 highpass 80
out "$work/stove.wav" "$sounds/stove_loop.ogg" -16
sox -q -n -r 44100 -c 1 "$work/boil1.wav" synth 4 brownnoise tremolo 7 85 lowpass 1100
sox -q -n -r 44100 -c 1 "$work/boil2.wav" synth 4 pinknoise tremolo 13 90 bandpass 900 400
sox -q -m "$work/boil1.wav" "$work/boil2.wav" "$work/boil.wav"
out "$work/boil.wav" "$sounds/boiling_loop.ogg" -12
sox -q -n -r 44100 -c 1 "$work/pour.wav" synth 3.5 pinknoise bandpass 1300 700 tremolo 5 30 fade q 0.3 3.5 0.6
out "$work/pour.wav" "$sounds/water_pour.ogg" -10
sox -q -n -r 44100 -c 1 "$work/fry.wav" synth 4 whitenoise highpass 2500 tremolo 23 60 lowpass 7000
out "$work/fry.wav" "$sounds/frying_loop.ogg" -16
sox -q -n -r 44100 -c 1 "$work/sprinkle.wav" synth 0.6 whitenoise highpass 3500 tremolo 31 95 fade q 0.02 0.6 0.3
out "$work/sprinkle.wav" "$sounds/sprinkle.ogg" -10
sox -q -n -r 44100 -c 1 "$work/clink.wav" synth 0.18 sine 2600 sine 3900 remix 1-2 fade q 0.001 0.18 0.17
out "$work/clink.wav" "$sounds/spoon_clink.ogg" -10
sox -q -n -r 44100 -c 1 "$work/lid.wav" synth 0.3 sine 880 sine 1320 remix 1-2 fade q 0.001 0.3 0.28
out "$work/lid.wav" "$sounds/lid.ogg" -10
sox -q -n -r 44100 -c 1 "$work/place.wav" synth 0.15 sine 150-80 fade q 0.002 0.15 0.12
out "$work/place.wav" "$sounds/place.ogg" -6
sox -q -n -r 44100 -c 1 "$work/sip.wav" synth 0.45 pinknoise bandpass 1400 900 tremolo 18 80 fade q 0.05 0.45 0.2
out "$work/sip.wav" "$sounds/sip.ogg" -8
sox -q -n -r 44100 -c 1 "$work/bite.wav" synth 0.18 whitenoise bandpass 2600 1800 tremolo 45 95 fade q 0.002 0.18 0.1
out "$work/bite.wav" "$sounds/bite.ogg" -6
sox -q -n -r 44100 -c 1 "$work/pop.wav" synth 0.08 sine 600-1500 fade q 0.002 0.08 0.06
out "$work/pop.wav" "$sounds/pop.ogg" -6
espeak-ng -v en-us+f3 -s 130 -p 75 -w "$work/yum.wav" "Mmm, yummy!"
out "$work/yum.wav" "$sounds/yum.ogg" -6

# The dumplings: vegetables landing in the bowl, the shelf sliding, shaking and pouring the
# seasonings, stirring the filling (a loop), the press and the dipping.
sox -q -n -r 44100 -c 1 "$work/garlic.wav" synth 0.12 sine 900-500 fade q 0.002 0.12 0.09 : synth 0.06 sine 1200-800 fade q 0.002 0.06 0.05
out "$work/garlic.wav" "$sounds/veg_garlic.ogg" -8
sox -q -n -r 44100 -c 1 "$work/cabbage.wav" synth 0.18 brownnoise lowpass 900 fade q 0.002 0.18 0.15 : synth 0.02 sine 200
out "$work/cabbage.wav" "$sounds/veg_cabbage.ogg" -6
sox -q -n -r 44100 -c 1 "$work/onion.wav" synth 0.16 sine 260-120 fade q 0.002 0.16 0.13
out "$work/onion.wav" "$sounds/veg_onion.ogg" -6
sox -q -n -r 44100 -c 1 "$work/slide_in.wav" synth 0.5 pinknoise bandpass 900 1200 fade q 0.2 0.5 0.25
out "$work/slide_in.wav" "$sounds/slide_in.ogg" -14
sox -q -n -r 44100 -c 1 "$work/slide_out.wav" synth 0.5 pinknoise bandpass 1400 1200 fade q 0.15 0.5 0.3 reverse
out "$work/slide_out.wav" "$sounds/slide_out.ogg" -14
sox -q -n -r 44100 -c 1 "$work/shake.wav" synth 0.4 whitenoise highpass 3000 tremolo 12 100 fade q 0.01 0.4 0.1
out "$work/shake.wav" "$sounds/shake.ogg" -10
sox -q -n -r 44100 -c 1 "$work/glug.wav" synth 2.5 sine 320 tremolo 6 100 lowpass 900 fade q 0.1 2.5 0.5
out "$work/glug.wav" "$sounds/sauce_pour.ogg" -10
sox -q -n -r 44100 -c 1 "$work/stir.wav" synth 4 brownnoise bandpass 500 400 tremolo 2 70
out "$work/stir.wav" "$sounds/stir_loop.ogg" -14
sox -q -n -r 44100 -c 1 "$work/mince.wav" synth 0.35 pinknoise lowpass 700 tremolo 20 80 fade q 0.02 0.35 0.2
out "$work/mince.wav" "$sounds/mince.ogg" -8
sox -q -n -r 44100 -c 1 "$work/press_close.wav" synth 0.08 square 320 lowpass 1800 fade q 0.001 0.08 0.06 : synth 0.06 square 220 lowpass 1200 fade q 0.001 0.06 0.05
out "$work/press_close.wav" "$sounds/press_close.ogg" -10
sox -q -n -r 44100 -c 1 "$work/press_open.wav" synth 0.15 sine 300-900 fade q 0.002 0.15 0.1
out "$work/press_open.wav" "$sounds/press_open.ogg" -8
sox -q -n -r 44100 -c 1 "$work/plop.wav" synth 0.14 sine 420-160 fade q 0.002 0.14 0.1
out "$work/plop.wav" "$sounds/plop.ogg" -6
sox -q -n -r 44100 -c 1 "$work/dip.wav" synth 0.2 sine 700-1400 tremolo 30 60 fade q 0.005 0.2 0.15
out "$work/dip.wav" "$sounds/dip.ogg" -8

# The noodles: a soft wet slither as they slide off the plate or out of the pot.
sox -q -n -r 44100 -c 1 "$work/noodles_a.wav" synth 0.35 brownnoise lowpass 900 tremolo 14 70 fade q 0.02 0.35 0.2
sox -q -n -r 44100 -c 1 "$work/noodles_b.wav" synth 0.35 sine 340-140 fade q 0.01 0.35 0.25 gain -6
sox -q -m "$work/noodles_a.wav" "$work/noodles_b.wav" "$work/noodles.wav"
out "$work/noodles.wav" "$sounds/noodles_slide.ogg" -8

# The spring rolls: oil glugging thinly into the pan, a roll sizzling as it goes in, the
# spatula's tap on the pan's rim as it lifts one.
sox -q -n -r 44100 -c 1 "$work/oil_pour.wav" synth 3.5 sine 520 tremolo 9 90 lowpass 1400 fade q 0.15 3.5 0.6
out "$work/oil_pour.wav" "$sounds/oil_pour.ogg" -12
sox -q -n -r 44100 -c 1 "$work/sizzle.wav" synth 0.6 whitenoise highpass 2200 tremolo 27 70 fade q 0.01 0.6 0.45
out "$work/sizzle.wav" "$sounds/sizzle.ogg" -10
sox -q -n -r 44100 -c 1 "$work/tong.wav" synth 0.12 sine 1900 sine 2850 remix 1-2 fade q 0.001 0.12 0.11
out "$work/tong.wav" "$sounds/tong.ogg" -10

# The noodles' toppings: one set on the noodles (a bright chime) and taken off again (the chime
# falling).
sox -q -n -r 44100 -c 1 "$work/topping.wav" synth 0.16 sine 880-1760 sine 1320-2640 remix 1-2 fade q 0.003 0.16 0.1
out "$work/topping.wav" "$sounds/topping_on.ogg" -8
sox -q -n -r 44100 -c 1 "$work/undo.wav" synth 0.16 sine 1320-520 fade q 0.003 0.16 0.1
out "$work/undo.wav" "$sounds/topping_off.ogg" -8

# The rice: the rice tipped from its bowl, a soft rattle of grains; its vegetables land in the
# hot pan with the rolls' sizzle.
sox -q -n -r 44100 -c 1 "$work/rice_pour.wav" synth 0.9 whitenoise bandpass 3200 2000 tremolo 38 90 fade q 0.03 0.9 0.4
out "$work/rice_pour.wav" "$sounds/rice_pour.ogg" -12

# The orange chicken at the pan: chopped chilli scattering in, the battered chicken landing in
# the hot oil with a soft thud and a long sizzle.
sox -q -n -r 44100 -c 1 "$work/chilli.wav" synth 0.05 sine 1500-900 fade q 0.002 0.05 0.04 : synth 0.04 sine 1700-1100 fade q 0.002 0.04 0.03 : synth 0.05 sine 1300-800 fade q 0.002 0.05 0.04
out "$work/chilli.wav" "$sounds/chilli_drop.ogg" -10
sox -q -n -r 44100 -c 1 "$work/thud.wav" synth 1.4 sine 140-60 fade q 0.005 1.4 1.3
sox -q -n -r 44100 -c 1 "$work/hiss.wav" synth 1.4 whitenoise highpass 2400 tremolo 23 60 fade q 0.03 1.4 0.9
sox -q -m "$work/thud.wav" "$work/hiss.wav" "$work/chicken_in.wav"
out "$work/chicken_in.wav" "$sounds/chicken_in.ogg" -9
# The orange chicken's batter (its flour pours with the soup's sound): the egg's crack on the
# rim, the chicken pieces landing wetly in the batter.
sox -q -n -r 44100 -c 1 "$work/crack_a.wav" synth 0.03 whitenoise bandpass 2400 1200 fade q 0.001 0.03 0.025
sox -q -n -r 44100 -c 1 "$work/crack_b.wav" synth 0.05 whitenoise bandpass 1600 900 fade q 0.001 0.05 0.045
sox -q -n -r 44100 -c 1 "$work/crack_gap.wav" trim 0 0.04
sox -q "$work/crack_a.wav" "$work/crack_gap.wav" "$work/crack_b.wav" "$work/egg_crack.wav"
out "$work/egg_crack.wav" "$sounds/egg_crack.ogg" -6
sox -q -n -r 44100 -c 1 "$work/squelch_a.wav" synth 0.18 brownnoise lowpass 600 tremolo 25 80 fade q 0.005 0.18 0.12
sox -q -n -r 44100 -c 1 "$work/squelch_b.wav" synth 0.18 sine 240-110 fade q 0.005 0.18 0.14 gain -6
sox -q -m "$work/squelch_a.wav" "$work/squelch_b.wav" "$work/squelch.wav"
out "$work/squelch.wav" "$sounds/chicken_batter.ogg" -6

# The orange: the knife's slice through it and down onto the board, a wet squish while a half
# is pressed on the squeezer.
sox -q -n -r 44100 -c 1 "$work/slice.wav" synth 0.22 whitenoise bandpass 2800 1600 fade q 0.01 0.22 0.12 : synth 0.06 sine 220-110 fade q 0.002 0.06 0.05
out "$work/slice.wav" "$sounds/knife_cut.ogg" -8
sox -q -n -r 44100 -c 1 "$work/squeeze_a.wav" synth 2.8 brownnoise lowpass 800 tremolo 3 85 fade q 0.2 2.8 0.6
sox -q -n -r 44100 -c 1 "$work/squeeze_b.wav" synth 2.8 pinknoise bandpass 1800 900 tremolo 11 90 fade q 0.2 2.8 0.6 gain -6
sox -q -m "$work/squeeze_a.wav" "$work/squeeze_b.wav" "$work/squeeze.wav"
out "$work/squeeze.wav" "$sounds/squeeze.ogg" -10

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

# The soup: flour poured into the bowl, the slurry dripping into the pot, a spoonful slurped.
sox -q -n -r 44100 -c 1 "$work/flour.wav" synth 2.2 pinknoise lowpass 1500 highpass 200 tremolo 3 40 fade q 0.3 2.2 0.8
out "$work/flour.wav" "$sounds/flour_pour.ogg" -14
sox -q -n -r 44100 -c 1 "$work/drip.wav" synth 3 sine 260 tremolo 4 100 lowpass 700 fade q 0.2 3 0.6
out "$work/drip.wav" "$sounds/slurry_drip.ogg" -12
sox -q -n -r 44100 -c 1 "$work/slurp.wav" synth 0.5 pinknoise bandpass 1300 800 tremolo 22 85 pitch 300 fade q 0.04 0.5 0.2
out "$work/slurp.wav" "$sounds/slurp.ogg" -8

# The deep fryer: its element's hum (100 Hz, whole cycles over the loop, so the seam is clean)
# under a soft rush, and the fries bubbling in the deep oil, busier than a pan's sizzle.
sox -q -n -r 44100 -c 1 "$work/hum1.wav" synth 4 sine 100 sine 200 remix 1-2 gain -12
sox -q -n -r 44100 -c 1 "$work/hum2.wav" synth 4 brownnoise gain -6 lowpass 500 highpass 60
sox -q -m "$work/hum1.wav" "$work/hum2.wav" "$work/hum.wav"
out "$work/hum.wav" "$sounds/fryer_hum_loop.ogg" -18
sox -q -n -r 44100 -c 1 "$work/deep1.wav" synth 4 whitenoise gain -6 highpass 1800 tremolo 29 70 lowpass 6500
sox -q -n -r 44100 -c 1 "$work/deep2.wav" synth 4 pinknoise bandpass 700 400 tremolo 11 90 gain -4
sox -q -m "$work/deep1.wav" "$work/deep2.wav" "$work/deep.wav"
out "$work/deep.wav" "$sounds/deep_frying_loop.ogg" -15

make_voices

# The decoration's undo: a soft two-note hop downwards, like taking something back; loaded
# by the game as "Sounds/undo".
mkdir -p "$assets/resources/Sounds"
sox -q -n -r 44100 -c 1 "$work/undo_a.wav" synth 0.07 sine 990-880 fade q 0.003 0.07 0.03
sox -q -n -r 44100 -c 1 "$work/undo_b.wav" synth 0.1 sine 700-560 fade q 0.003 0.1 0.07
sox -q "$work/undo_a.wav" "$work/undo_b.wav" "$work/undo.wav"
out "$work/undo.wav" "$assets/resources/Sounds/undo.ogg" -6

echo "make_sounds: clips written under $assets"
