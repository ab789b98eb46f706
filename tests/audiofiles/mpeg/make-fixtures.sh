#!/usr/bin/env bash
# Makes the MPEG audio fixtures in fixtures/ with Debian's ffmpeg program (its Layer III encoder and two
# Layer II encoders), and beside each file NAME.s16: ffmpeg's own decoding of it as interleaved signed 16-bit
# little-endian samples, the reference the decoder tests compare with.
#
#   tests/audiofiles/mpeg/make-fixtures.sh      (run once; the results are committed)
#
# The signals are synthetic: tones, chirps and noise bursts whose sharp attacks make the Layer III encoder
# switch to short blocks. Layer I, intensity stereo and mixed blocks, which these encoders do not write,
# are built bit by bit in the tests.
set -euo pipefail
cd "$(dirname "$0")/fixtures"
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# Tones and bursts: a 440 Hz tone gated every quarter second, noise attacks after silence, and a chirp on
# the other channel.
# (Commas inside a filter's arguments are escaped.)
bursts='0.4*sin(2*PI*440*t)*lt(mod(t\,0.25)\,0.15)+0.5*(random(0)-0.5)*lt(mod(t+0.1\,0.25)\,0.02)'
chirp='0.3*sin(2*PI*(200+3000*t)*t)+0.2*(random(1)-0.5)*lt(mod(t\,0.3)\,0.03)'
stereo="aevalsrc=${bursts}|${chirp}"
mono="aevalsrc=${bursts}+0.3*sin(2*PI*(300+2000*t)*t)"

encode() { # output seconds rate source codec options...
  local out=$1 seconds=$2 rate=$3 source=$4
  shift 4
  ff -f lavfi -i "${source}:s=${rate}:d=${seconds}" -c:a "$@" "$out"
  ff -i "$out" -f s16le -c:a pcm_s16le "$out.s16"
}

# Layer III, MPEG-1: joint stereo with mid/side and short blocks; mono; plain stereo, variable rate.
encode l3_joint_44k.mp3 1.0 44100 "$stereo" libmp3lame -b:a 128k -write_xing 0 -id3v2_version 0
encode l3_mono_48k.mp3 0.6 48000 "$mono" libmp3lame -b:a 64k -ac 1 -write_xing 0 -id3v2_version 4
encode l3_stereo_vbr_32k.mp3 0.6 32000 "$stereo" libmp3lame -q:a 3 -joint_stereo 0 -write_xing 0 -id3v2_version 0
# Layer III at the lower rates: MPEG-2 and MPEG 2.5.
encode l3_lsf_22k.mp3 0.6 22050 "$stereo" libmp3lame -b:a 64k -write_xing 0 -id3v2_version 0
encode l3_lsf_24k_mono.mp3 0.6 24000 "$mono" libmp3lame -b:a 32k -ac 1 -write_xing 0 -id3v2_version 0
encode l3_lsf_16k.mp3 0.6 16000 "$stereo" libmp3lame -b:a 48k -write_xing 0 -id3v2_version 0
encode l3_25_11k.mp3 0.6 11025 "$stereo" libmp3lame -b:a 32k -write_xing 0 -id3v2_version 0
encode l3_25_12k_mono.mp3 0.6 12000 "$mono" libmp3lame -b:a 24k -ac 1 -write_xing 0 -id3v2_version 0
encode l3_25_8k.mp3 0.6 8000 "$stereo" libmp3lame -b:a 16k -write_xing 0 -id3v2_version 0
# Layer II: the four MPEG-1 allocation tables (a at 48 kHz, b at 44.1 kHz and high rates, c and d at 48
# kbit/s a channel and below), joint stereo with intensity coding above the bound, CRC protection, and
# the lower-rate table.
encode l2_stereo_44k.mp2 0.6 44100 "$stereo" mp2 -b:a 256k
encode l2_mono_48k.mp2 0.6 48000 "$mono" mp2 -b:a 64k -ac 1
encode l2_stereo_44k_low.mp2 0.6 44100 "$stereo" mp2 -b:a 96k
encode l2_mono_32k.mp2 0.6 32000 "$mono" mp2 -b:a 48k -ac 1
encode l2_joint_48k.mp2 0.6 48000 "$stereo" libtwolame -b:a 128k -mode joint_stereo -error_protection 1
encode l2_lsf_24k.mp2 0.6 24000 "$stereo" mp2 -b:a 96k
# Containers: MPEG audio in a RIFF file, and in an MPEG-1 system stream.
ff -i l3_mono_48k.mp3 -c:a copy -f wav l3_in_riff.wav
ff -i l2_stereo_44k.mp2 -c:a copy -f mpeg l2_system.mpg
rm -f ./*.tmp
