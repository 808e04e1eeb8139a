import QiroDesign

// A plain ScrollView is the kit's scroll view, with the kit's scroll bars.
KivScrollView {}
