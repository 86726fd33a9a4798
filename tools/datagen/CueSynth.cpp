/*
 * Builds each cue as mono float samples at sampleRate. start and done mix overlapping addNote
 * calls into a buffer that grows to fit each note. balloon and click fill a buffer of fixed length
 * sample by sample. Every cue ends with fadeOut, which ramps its last 10 ms down to silence.
 */
#include "CueSynth.h"

#include <QtMath>

void CueSynth::addNote(QList<float>& out, double at, double frequency, double length, double level,
                       double decay) {
    // Converts seconds to samples by truncation; a note at 0.09 s starts at int(1984.5) = 1984.
    const int first = int(at * sampleRate);
    const int count = int(length * sampleRate);
    // Growing only when needed, and filling new samples with zero, lets later notes add onto
    // earlier ones where they overlap.
    if (out.size() < first + count)
        out.resize(first + count, 0.0f);
    // A 4 ms linear attack is 88 samples at 22050 Hz.
    const int attack = int(0.004 * sampleRate);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        const double envelope = (i < attack ? double(i) / attack : 1.0) * qExp(-t * decay);
        const double phase = 2 * M_PI * frequency * t;
        const double v = qSin(phase) + 0.25 * qSin(2 * phase) + 0.08 * qSin(3 * phase);
        // Dividing by 1.33, the sum of the three harmonic weights, keeps one note's peak within
        // level; overlapping notes can still add up.
        out[first + i] += float(level * envelope * v / 1.33);
    }
}

// Ends every cue at silence so that no click is heard when playback stops.
void CueSynth::fadeOut(QList<float>& out) {
    // The tail is 220 samples, or the whole cue if that is shorter; sample i of it is scaled by
    // (tail - i) / tail, from 1 down to 1/tail.
    const int tail = qMin<int>(int(out.size()), int(0.01 * sampleRate));
    for (int i = 0; i < tail; ++i)
        out[out.size() - tail + i] *= float(tail - i) / tail;
}

QList<float> CueSynth::start() {
    QList<float> out;
    addNote(out, 0.00, 659.25, 0.16, 0.45, 18);
    addNote(out, 0.09, 987.77, 0.22, 0.45, 14);
    fadeOut(out);
    return out;
}

QList<float> CueSynth::done() {
    QList<float> out;
    addNote(out, 0.00, 1046.50, 0.20, 0.38, 12);
    addNote(out, 0.08, 1318.51, 0.20, 0.38, 12);
    addNote(out, 0.16, 1567.98, 0.36, 0.42, 8);
    fadeOut(out);
    return out;
}

QList<float> CueSynth::balloon() {
    QList<float> out;
    const int count = int(0.12 * sampleRate);
    out.resize(count);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        // Pitch glides from 1100 Hz down to 450 Hz: the "pop" of a bubble.
        const double frequency = 450 + 650 * qExp(-t * 30);
        // The phase is accumulated because the frequency changes every sample; using 2π·f·t with
        // the current f would bend the sweep.
        phase += 2 * M_PI * frequency / sampleRate;
        const double envelope = qMin(1.0, t / 0.003) * qExp(-t * 28);
        out[i] = float(0.5 * envelope * qSin(phase));
    }
    fadeOut(out);
    return out;
}

QList<float> CueSynth::click() {
    QList<float> out;
    const int count = int(0.03 * sampleRate);
    out.resize(count);
    // A fixed seed keeps the file the same from build to build.
    quint32 noise = 0x2545f491u;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        // A linear congruential step that wraps modulo 2^32 through unsigned overflow; the top 24
        // bits, scaled, give white noise in [-1, 1).
        noise = noise * 1664525u + 1013904223u;
        const double white = (double(noise >> 8) / double(1u << 24)) * 2 - 1;
        const double envelope = qExp(-t * 260);
        out[i] = float(envelope * (0.35 * white + 0.45 * qSin(2 * M_PI * 2200 * t)));
    }
    fadeOut(out);
    return out;
}
