import { TestBed } from '@angular/core/testing';
import { ApiClient } from '../../../api/api-client';
import { CertificateGeneratorService } from './certificate-generator';

describe('CertificateGeneratorService', () => {
  it('draws the certificate with the PDF component and saves it under the course title', async () => {
    const saved: { file: Blob; name: string }[] = [];
    TestBed.configureTestingModule({
      providers: [
        { provide: ApiClient, useValue: { saveFile: (file: Blob, name: string) => saved.push({ file, name }) } },
      ],
    });
    await TestBed.inject(CertificateGeneratorService).generate({
      memberName: 'Ada King',
      courseTitle: 'Intro to C# & .NET',
      communityName: 'Analytical Engines',
      instructorName: '',
      completionDate: 'March 5, 2025',
    });

    expect(saved.map((entry) => entry.name)).toEqual(['Intro-to-C-----NET-Certificate.pdf']);
    const pdf = await saved[0].file.text();
    expect(pdf.startsWith('%PDF-')).toBe(true);
    for (const text of ['CERTIFICATE OF COMPLETION', 'Ada King', 'Analytical Engines', 'March 5, 2025']) {
      expect(pdf).toContain(`(${text})`);
    }
    expect(pdf).not.toContain('Instructed by');
  });
});
