import QiroDesign

// Every ScrollBar the program makes (in ScrollView, Flickable, ListView) is the kit's.
KivScrollBar {}
