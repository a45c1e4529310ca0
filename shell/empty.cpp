// Intentionally empty: gives every library at least one source file.
