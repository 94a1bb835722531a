/** Icons of downloads by media type; the first entry whose words the type contains wins. */
const ICONS: readonly (readonly [readonly string[], string])[] = [
  [['pdf'], '📄'],
  [['spreadsheet', 'excel', 'csv'], '📊'],
  [['word', 'document'], '📝'],
  [['zip', 'compressed', 'archive'], '📦'],
  [['image'], '🖼️'],
  [['audio'], '🎵'],
  [['video'], '🎬'],
  [['presentation', 'powerpoint'], '📊'],
];
const OTHER_ICON = '📎';

const KB = 1024;
const MB = 1024 * 1024;

export function resourceIcon(contentType: string | null | undefined): string {
  const type = (contentType ?? '').toLowerCase();
  return ICONS.find(([words]) => words.some((word) => type.includes(word)))?.[1] ?? OTHER_ICON;
}

/** "512 B", "1.5 KB", "2.0 MB"; empty for an unknown size. */
export function resourceSize(bytes: number | null | undefined): string {
  if (bytes === null || bytes === undefined || !Number.isFinite(bytes) || bytes < 0) return '';
  if (bytes < KB) return `${bytes} B`;
  if (bytes < MB) return `${(bytes / KB).toFixed(1)} KB`;
  return `${(bytes / MB).toFixed(1)} MB`;
}
