"""Writes generated sound: 16-bit mono PCM to a WAV, or through oggenc to an OGG Vorbis file."""
import subprocess
import sys
import wave


def write_sound(out, pcm, rate, quality):
    """`pcm` is an array('h') of samples; `out` a Path ending in .wav or .ogg. Vorbis `quality`
    (oggenc's -q) is the tool's to choose: each sound knows what a phone speaker can tell apart."""
    if sys.byteorder != 'little':
        pcm.byteswap()
    wav = out if out.suffix == '.wav' else out.with_suffix('.tmp.wav')
    with wave.open(str(wav), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())
    if wav != out:
        try:
            subprocess.run(['oggenc', '-Q', '-q', str(quality), '-o', str(out), str(wav)], check=True)
        finally:
            wav.unlink()
