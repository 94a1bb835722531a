import { MIN_PASSWORD_LENGTH } from '../foundation/auth-layout/form-rules';

/** The hint under the new password; the same length as registration and reset ask for. */
export const PASSWORD_HINT = `Minimum ${MIN_PASSWORD_LENGTH} characters.`;

/** Why a password change cannot be sent, or null when it can. */
export function passwordChangeProblem(current: string, next: string, confirm: string): string | null {
  if (!current || !next || !confirm) return 'All password fields are required.';
  if (next.length < MIN_PASSWORD_LENGTH) return `New password must be at least ${MIN_PASSWORD_LENGTH} characters.`;
  if (next !== confirm) return 'New passwords do not match.';
  return null;
}

/** The picture kinds a user uploads, with their size limits. */
export type PictureKind = 'avatar' | 'cover';

const MIB = 1024 * 1024;
const PICTURE_LIMITS: Readonly<Record<PictureKind, { readonly bytes: number; readonly text: string }>> = {
  avatar: { bytes: 5 * MIB, text: 'File size exceeds 5MB limit.' },
  cover: { bytes: 10 * MIB, text: 'File size exceeds 10MB limit.' },
};

/** The media types accepted for pictures; the service checks the contents again. */
export const PICTURE_TYPES: readonly string[] = ['image/jpeg', 'image/jpg', 'image/png', 'image/gif', 'image/webp'];

/** Why a chosen file cannot be a picture of this kind, or null when it can. */
export function pictureProblem(file: Pick<File, 'type' | 'size'>, kind: PictureKind): string | null {
  if (!PICTURE_TYPES.includes(file.type)) return 'Invalid file type. Only images are allowed.';
  const limit = PICTURE_LIMITS[kind];
  return file.size > limit.bytes ? limit.text : null;
}

/** True for the operating systems of phones, which get the mobile icon. */
export function isMobileSystem(operatingSystem: string | null | undefined): boolean {
  const name = (operatingSystem ?? '').toLowerCase();
  return name === 'android' || name === 'ios';
}
