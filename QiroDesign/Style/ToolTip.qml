import QiroDesign

// Every ToolTip of the program is the kit's help tag.
KivToolTip.Tag {}
