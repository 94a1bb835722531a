// Something without spaces or "@", an "@", the same again, a full stop, and the same again.
const EMAIL_ADDRESS = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The e-mail address test of the sign-in forms; nothing is trimmed first. */
export function isEmailAddress(text: string): boolean {
  return EMAIL_ADDRESS.test(text);
}

/** Shortest password accepted on registration and reset. */
export const MIN_PASSWORD_LENGTH = 8;

/** Names of the fields, in the order given, that hold nothing. */
export function emptyFields(fields: Readonly<Record<string, string>>): string[] {
  return Object.entries(fields)
    .filter(([, text]) => !text)
    .map(([name]) => name);
}
