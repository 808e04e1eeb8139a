import QiroDesign

// Scroll indicators take the kit's knob too.
KivScrollIndicator {}
