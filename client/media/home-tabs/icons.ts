/** Outline icon paths (24 × 24) shared by the media tabs and pages. */
export const ICONS = {
  folder: 'M3 6h6l2 2h10v11H3z',
  lock: 'M6 11h12v10H6zM8 11V7a4 4 0 0 1 8 0v4',
  picture: 'M4 4h16v16H4zM4 16l5-5 4 4 3-3 4 4M15 9h.01',
  film: 'M4 4h16v16H4zM8 4v16M16 4v16M4 8h4M4 12h4M4 16h4M16 8h4M16 12h4M16 16h4',
  microphone: 'M12 3a3 3 0 0 1 3 3v6a3 3 0 0 1-6 0V6a3 3 0 0 1 3-3zM5 11a7 7 0 0 0 14 0M12 18v3',
  arrow: 'M9 6l6 6-6 6',
  back: 'M15 6l-6 6 6 6',
  play: 'M7 4l13 8-13 8z',
} as const;
