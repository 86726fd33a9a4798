#pragma once

#include <QList>

// Synthesises the program's four short sound cues. Soft bell-like tones: a sine with a little
// second harmonic, a fast attack and an exponential decay, so they stay pleasant when heard
// many times a day.
class CueSynth {
public:
    static constexpr int sampleRate = 22050;

    static QList<float> start();   // a request goes out: two notes rising
    static QList<float> done();    // a result arrived: a bright major arpeggio
    static QList<float> balloon(); // a hint pops up: a short falling blip
    static QList<float> click();   // the page changed: a dry tick

private:
    static void addNote(QList<float>& out, double at, double frequency, double length, double level,
                        double decay);
    static void fadeOut(QList<float>& out);
};
