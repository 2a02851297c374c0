// Left empty: each layer check puts one header in front of this file
// (-include) and preprocesses it with one game target's include root.
