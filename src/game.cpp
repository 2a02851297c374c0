// Anchor of the game library; the subsystem folders add their behaviours.
