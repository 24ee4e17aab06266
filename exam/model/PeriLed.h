#pragma once

#include <QPalette>

class QRadioButton;

// What a visual-field panel keeps for one of the 28 LEDs while the test
// runs. No template element: the panels build one per LED.
// Needs Qt Gui in the including target (the palette).
struct PeriLed {
    explicit PeriLed(int ledIndex) : index(ledIndex) {}

    int index;
    bool seen = false;               // the person reported this LED
    bool tested = false;             // answered, or not part of the panel's test
    bool tried = false;              // scratch mark while the next LED is picked
    QRadioButton* button = nullptr;  // owned by the panel's chart
    QPalette palette;
};
