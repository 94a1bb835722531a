// Something without spaces or "@", an "@", the same again, a full stop, and the same again.
const EMAIL_ADDRESS = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The e-mail address test of the sign-in forms; nothing is trimmed first. */
export function isEmailAddress(text: string): boolean {
  return EMAIL_ADDRESS.test(text);
}

/** Shortest password accepted on registration and reset. */
export const MIN_PASSWORD_LENGTH = 8;

/** The text of an input event's field. */
export function fieldText(event: Event): string {
  return (event.target as HTMLInputElement).value;
}
