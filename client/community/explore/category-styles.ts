/** How a category is tinted and drawn on the explore page. */
export interface CategoryStyle {
  /** Card background. */
  readonly tint: string;
  /** Label colour. */
  readonly accent: string;
  /** Tile background of a community without a banner colour. */
  readonly gradient: string;
  /** A 24-unit vector path. */
  readonly icon: string;
}

const ICONS = {
  chip: 'M7 7h10v10H7zM9 2v3M15 2v3M9 19v3M15 19v3M2 9h3M2 15h3M19 9h3M19 15h3',
  pad: 'M6 8h12a4 4 0 0 1 0 8H6a4 4 0 0 1 0-8zM8 10v4M6 12h4M15 11h.01M17 13h.01',
  heart: 'M12 20s-7-4.5-7-10a4 4 0 0 1 7-2.6A4 4 0 0 1 19 10c0 5.5-7 10-7 10z',
  note: 'M9 18V5l11-2v13M9 18a3 3 0 1 1-6 0 3 3 0 0 1 6 0zM20 16a3 3 0 1 1-6 0 3 3 0 0 1 6 0z',
  brush: 'M18 3l3 3-9 9-3-3zM9 12l-3 3a3 3 0 0 0-3 3v3h3a3 3 0 0 0 3-3l3-3',
  camera: 'M4 7h4l2-3h4l2 3h4v13H4zM12 17a4 4 0 1 0 0-8 4 4 0 0 0 0 8z',
  book: 'M4 4h6a2 2 0 0 1 2 2v14a2 2 0 0 0-2-2H4zM20 4h-6a2 2 0 0 0-2 2v14a2 2 0 0 1 2-2h6z',
  case: 'M3 7h18v13H3zM9 7V4h6v3M3 12h18',
  chart: 'M4 20V10M10 20V4M16 20v-8M22 20H2',
  pot: 'M4 10h16v6a4 4 0 0 1-4 4H8a4 4 0 0 1-4-4zM2 10h20M9 6c0-2 2-2 2-4M14 6c0-2 2-2 2-4',
  plane: 'M2 16l20-8-4 12-6-5-4 4v-6zM12 15l10-7',
  tag: 'M3 3h8l10 10-8 8L3 11zM7 7h.01',
  ball: 'M12 21a9 9 0 1 0 0-18 9 9 0 0 0 0 18zM3 12h18M12 3c3 3 3 15 0 18M12 3c-3 3-3 15 0 18',
  flask: 'M9 3h6M10 3v6L4 20h16l-6-11V3',
  film: 'M3 4h18v16H3zM7 4v16M17 4v16M3 9h4M17 9h4M3 15h4M17 15h4',
  pen: 'M16 3l5 5L8 21H3v-5zM13 6l5 5',
  mic: 'M12 3a3 3 0 0 1 3 3v6a3 3 0 0 1-6 0V6a3 3 0 0 1 3-3zM5 11a7 7 0 0 0 14 0M12 18v3',
  hammer: 'M14 4l6 6-3 3-6-6zM11 7L3 15l3 3 8-8',
  sun: 'M12 16a4 4 0 1 0 0-8 4 4 0 0 0 0 8zM12 2v2M12 20v2M2 12h2M20 12h2M5 5l1.5 1.5M17.5 17.5L19 19M5 19l1.5-1.5M17.5 6.5L19 5',
  leaf: 'M5 19c0-9 6-14 15-14 0 9-5 15-14 15zM5 19l8-8',
  home: 'M3 11l9-8 9 8M5 9v12h14V9M10 21v-6h4v6',
  paw: 'M12 21c-3 0-6-2-6-5 0-2 3-4 6-4s6 2 6 4c0 3-3 5-6 5zM6 9a2 2 0 1 0 0-4M18 9a2 2 0 1 1 0-4M10 6a2 2 0 1 0 0-4M14 6a2 2 0 1 1 0-4',
  star: 'M12 3l2.7 5.6 6.3.9-4.5 4.4 1 6.1L12 17l-5.5 3 1-6.1L3 9.5l6.3-.9z',
  globe: 'M12 21a9 9 0 1 0 0-18 9 9 0 0 0 0 18zM3 12h18M12 3a14 14 0 0 1 0 18M12 3a14 14 0 0 0 0 18',
} as const;

function style(tint: string, accent: string, from: string, to: string, icon: string): CategoryStyle {
  return { tint, accent, gradient: `linear-gradient(135deg, ${from}, ${to})`, icon };
}

const OTHER = style('rgba(160, 174, 192, 0.12)', '#a0aec0', '#a0aec0', '#718096', ICONS.globe);

/** Styles by lower-cased category name; a few categories answer to two names. */
const STYLES: ReadonlyMap<string, CategoryStyle> = new Map(
  (
    [
      [['technology'], style('rgba(88, 101, 242, 0.12)', '#5865f2', '#667eea', '#764ba2', ICONS.chip)],
      [['gaming'], style('rgba(240, 147, 251, 0.12)', '#f093fb', '#f093fb', '#f5576c', ICONS.pad)],
      [
        ['fitness & health', 'fitness'],
        style('rgba(79, 172, 254, 0.12)', '#4facfe', '#4facfe', '#00f2fe', ICONS.heart),
      ],
      [['music'], style('rgba(161, 140, 209, 0.12)', '#a18cd1', '#a18cd1', '#fbc2eb', ICONS.note)],
      [['art & design', 'art'], style('rgba(250, 112, 154, 0.12)', '#fa709a', '#fa709a', '#fee140', ICONS.brush)],
      [['photography'], style('rgba(232, 94, 163, 0.12)', '#e85ea3', '#e85ea3', '#f7bb97', ICONS.camera)],
      [['education'], style('rgba(99, 179, 237, 0.12)', '#63b3ed', '#63b3ed', '#4299e1', ICONS.book)],
      [['business'], style('rgba(237, 137, 54, 0.12)', '#ed8936', '#f6ad55', '#ed8936', ICONS.case)],
      [['finance & investing'], style('rgba(72, 187, 120, 0.12)', '#48bb78', '#48bb78', '#38a169', ICONS.chart)],
      [['food & cooking', 'cooking'], style('rgba(255, 154, 158, 0.12)', '#ff9a9e', '#ff9a9e', '#fecfef', ICONS.pot)],
      [['travel'], style('rgba(56, 178, 172, 0.12)', '#38b2ac', '#38b2ac', '#81e6d9', ICONS.plane)],
      [['fashion & beauty'], style('rgba(213, 63, 140, 0.12)', '#d53f8c', '#d53f8c', '#f687b3', ICONS.tag)],
      [['sports'], style('rgba(245, 101, 101, 0.12)', '#F56565', '#F56565', '#fc8181', ICONS.ball)],
      [['science'], style('rgba(76, 81, 191, 0.12)', '#4c51bf', '#4c51bf', '#667eea', ICONS.flask)],
      [['film & video'], style('rgba(159, 122, 234, 0.12)', '#9f7aea', '#9f7aea', '#b794f4', ICONS.film)],
      [['writing'], style('rgba(144, 205, 244, 0.12)', '#90cdf4', '#63b3ed', '#90cdf4', ICONS.pen)],
      [['podcasting'], style('rgba(246, 173, 85, 0.12)', '#f6ad55', '#f6ad55', '#dd6b20', ICONS.mic)],
      [['diy & crafts'], style('rgba(183, 148, 244, 0.12)', '#b794f4', '#b794f4', '#9f7aea', ICONS.hammer)],
      [['lifestyle'], style('rgba(137, 247, 254, 0.12)', '#89f7fe', '#89f7fe', '#66a6ff', ICONS.sun)],
      [['health'], style('rgba(67, 233, 123, 0.12)', '#43e97b', '#43e97b', '#38f9d7', ICONS.leaf)],
      [['parenting & family'], style('rgba(252, 211, 77, 0.12)', '#fcd34d', '#fcd34d', '#f59e0b', ICONS.home)],
      [['pets & animals'], style('rgba(129, 230, 217, 0.12)', '#81e6d9', '#81e6d9', '#4fd1c5', ICONS.paw)],
      [['spirituality'], style('rgba(183, 148, 244, 0.15)', '#d6bcfa', '#d6bcfa', '#9f7aea', ICONS.star)],
      [['other'], OTHER],
    ] as const
  ).flatMap(([names, look]) => names.map((name) => [name, look] as const)),
);

/** The style of a category; names outside the table are drawn as "other", with a globe. */
export function categoryStyle(name: string | null | undefined): CategoryStyle {
  return STYLES.get((name ?? '').toLowerCase()) ?? OTHER;
}

/** "1 community", "N communities". */
export function communityCountText(count: number): string {
  return `${count} ${count === 1 ? 'community' : 'communities'}`;
}
