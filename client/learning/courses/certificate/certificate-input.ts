/** What a certificate says. */
export interface CertificateInput {
  readonly memberName: string;
  readonly courseTitle: string;
  readonly communityName: string;
  /** Left off the page when empty. */
  readonly instructorName?: string | null;
  /** Already written out, as "March 5, 2025". */
  readonly completionDate: string;
}

/** The presenter of a certificate whose community name could not be learned. */
export const FALLBACK_COMMUNITY = 'Cloverhub Community';
const NAMELESS_MEMBER = 'Member';

/** The member's first and last name, or "Member" when neither is known. */
export function memberName(user: { firstName?: string | null; lastName?: string | null } | null): string {
  return `${user?.firstName ?? ''} ${user?.lastName ?? ''}`.trim() || NAMELESS_MEMBER;
}

/** "March 5, 2025" in the viewer's time zone; `now` stands in for a missing or unreadable date. */
export function completionDate(iso: string | null | undefined, now = new Date()): string {
  const date = iso ? new Date(iso) : now;
  const shown = Number.isNaN(date.getTime()) ? now : date;
  return shown.toLocaleDateString('en-US', { month: 'long', day: 'numeric', year: 'numeric' });
}

/** The file name: the course title with every character but ASCII letters and digits as "-". */
export function certificateFileName(courseTitle: string): string {
  return `${courseTitle.replace(/[^A-Za-z0-9]/gu, '-')}-Certificate.pdf`;
}

/** What the course and lesson pages know of a course that a certificate needs. */
export interface CertifiedCourse {
  readonly title: string;
  readonly instructorName?: string | null;
  readonly createdByName?: string | null;
}

/**
 * A certificate made on a course's own pages. The presenter is the community the address names,
 * whichever page it is made on; the instructor is the named one, else the course's creator.
 */
export function courseCertificate(
  course: CertifiedCourse,
  user: { firstName?: string | null; lastName?: string | null } | null,
  communityName: string | null,
  completedAt: string | null,
): CertificateInput {
  return {
    memberName: memberName(user),
    courseTitle: course.title,
    communityName: communityName || FALLBACK_COMMUNITY,
    instructorName: course.instructorName || course.createdByName || '',
    completionDate: completionDate(completedAt),
  };
}
