"""Paths of a volume's own pictures."""


def own(theme, path):
    """A picture of the volume: the layout loader takes paths as they stand."""
    return theme.directory + "/" + path
