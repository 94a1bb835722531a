/** The kinds of file a folder shows by icon. */
export type FileKind = 'image' | 'pdf' | 'video' | 'audio' | 'archive' | 'spreadsheet' | 'document' | 'text' | 'file';

// Checked in order: "text/csv" must be a spreadsheet before "text/" makes it text, and an Office
// spreadsheet's type contains "document" too.
const KIND_RULES: readonly (readonly [FileKind, (type: string) => boolean])[] = [
  ['image', (type) => type.startsWith('image/')],
  ['pdf', (type) => type === 'application/pdf'],
  ['video', (type) => type.startsWith('video/')],
  ['audio', (type) => type.startsWith('audio/')],
  ['archive', (type) => ['zip', 'archive', 'compressed'].some((part) => type.includes(part))],
  ['spreadsheet', (type) => type.includes('spreadsheet') || type.includes('excel') || type === 'text/csv'],
  ['document', (type) => ['document', 'word', 'msword'].some((part) => type.includes(part))],
  ['text', (type) => type.startsWith('text/')],
];

/** The kind of a file by its media type; unknown types are plain files. */
export function fileKind(contentType: string | null | undefined): FileKind {
  const type = (contentType ?? '').toLowerCase();
  return KIND_RULES.find(([, matches]) => matches(type))?.[0] ?? 'file';
}

/** Outline icons (24 × 24 paths); kinds without their own share the generic page. */
const GENERIC_ICON = 'M14 3H6v18h12V7zM14 3v4h4';
const KIND_ICONS: Partial<Record<FileKind, string>> = {
  image: 'M4 4h16v16H4zM4 16l5-5 4 4 3-3 4 4M15 9h.01',
  pdf: 'M14 3H6v18h12V7zM14 3v4h4M9 13h6M9 17h4',
  video: 'M3 6h13v12H3zM16 10l5-3v10l-5-3',
  audio: 'M9 18V5l11-2v13M9 18a3 3 0 1 1-6 0 3 3 0 0 1 6 0zM20 16a3 3 0 1 1-6 0 3 3 0 0 1 6 0z',
};

/** The icon path drawn for a kind. */
export function fileKindIcon(kind: FileKind): string {
  return KIND_ICONS[kind] ?? GENERIC_ICON;
}
