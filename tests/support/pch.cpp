// Carries the precompiled headers of the window tests.
