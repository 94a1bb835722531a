let next = 0;

/** An id unique in the document, for tying a label, a field and its messages together. */
export function controlId(prefix: string): string {
  return `${prefix}-${++next}`;
}
